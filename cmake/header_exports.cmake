# SPDX-License-Identifier: MIT
# kelo_header_exports(<variable> <header>)
# The names of the functions that the public header exports (its KELO_API
# declarations), sorted. For scripts run with cmake -P as well as for the build.
function(kelo_header_exports variable header)
    file(STRINGS "${header}" declarations REGEX "^KELO_API ")
    set(names "")
    foreach(declaration IN LISTS declarations)
        if(NOT declaration MATCHES "([A-Za-z0-9_]+)\\(")
            message(FATAL_ERROR "no function name in: ${declaration}")
        endif()
        list(APPEND names "${CMAKE_MATCH_1}")
    endforeach()
    list(SORT names)
    set(${variable} "${names}" PARENT_SCOPE)
endfunction()
