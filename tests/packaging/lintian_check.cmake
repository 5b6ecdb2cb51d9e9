# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DLINTIAN=<lintian> -DPACKAGE=<.deb> -DEXPLAINED=<docs page> -P lintian_check.cmake
#
# lintian, with every tag shown (--pedantic -I -E), finds no error and no warning in the
# package, and every other tag it gives is one that the page explains: a table row that
# starts with the tag in backquotes, | `tag` | ... |. A new tag fails here.
execute_process(COMMAND "${LINTIAN}" --allow-root --pedantic -I -E "${PACKAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status MATCHES "^[0-9]+$" OR errors MATCHES "[^\n]")
    message(FATAL_ERROR "lintian did not run (${status}):\n${errors}")
endif()
file(STRINGS "${EXPLAINED}" rows REGEX "^\\| `[a-z0-9-]+` \\|")
list(TRANSFORM rows REPLACE "^\\| `([a-z0-9-]+)` \\|.*" "\\1")

string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
    if(line MATCHES "^[EW]: ")
        message(SEND_ERROR "lintian: ${line}")
    elseif(line MATCHES "^[IPXCO]: [^:]+: ([a-z0-9-]+)")
        if(NOT CMAKE_MATCH_1 IN_LIST rows)
            message(SEND_ERROR "lintian gives ${CMAKE_MATCH_1}, which ${EXPLAINED} does not "
                               "explain:\n  ${line}")
        endif()
    elseif(line MATCHES "[^ ]")
        message(SEND_ERROR "lintian printed what this test cannot read:\n  ${line}")
    endif()
endforeach()
message(STATUS "lintian:\n${output}")
