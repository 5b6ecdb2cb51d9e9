# SPDX-License-Identifier: MIT
# kelo_header_library(<package> <target> <directory under /usr/include>)
#
# A header-only Debian library. Natively, its CMake package. In a cross build, a copy
# of its own header directory: /usr/include itself must stay off the cross compiler's
# include path, or glibc's headers would be found before the target's.
function(kelo_header_library package target directory)
    if(TARGET ${target})
        return()
    endif()
    if(NOT CMAKE_CROSSCOMPILING)
        find_package(${package} CONFIG REQUIRED)
        return()
    endif()
    set(headers "${CMAKE_BINARY_DIR}/header-libraries")
    if(NOT EXISTS "/usr/include/${directory}")
        message(FATAL_ERROR "${package}: no /usr/include/${directory}")
    endif()
    file(COPY "/usr/include/${directory}" DESTINATION "${headers}")
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} SYSTEM INTERFACE "${headers}")
endfunction()
