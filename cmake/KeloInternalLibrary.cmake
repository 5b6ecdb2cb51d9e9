# SPDX-License-Identifier: MIT
# kelo_internal_library(<target> STATIC|OBJECT <sources>...)
# A library of the project's own that goes into its shared libraries and programs:
# position-independent, its symbols hidden, so that nothing of it is exported from a
# shared library that links it, and built with the project's warnings. Its headers are
# included by their path from the source tree's root.
function(kelo_internal_library target kind)
    add_library(${target} ${kind} ${ARGN})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                               CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
    kelo_warnings(${target})
endfunction()
