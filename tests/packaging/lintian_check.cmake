# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DLINTIAN=<lintian> -DPACKAGE=<.deb> -DEXPLAINED=<docs page> -P lintian_check.cmake
#
# lintian finds no error in the package, and every warning it gives is one that the
# page explains: a table row that starts with the tag in backquotes, | `tag` | ... |.
execute_process(COMMAND "${LINTIAN}" --allow-root "${PACKAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status MATCHES "^[0-9]+$" OR errors MATCHES "[^\n]")
    message(FATAL_ERROR "lintian did not run (${status}):\n${errors}")
endif()
file(STRINGS "${EXPLAINED}" rows REGEX "^\\| `[a-z0-9-]+` \\|")
list(TRANSFORM rows REPLACE "^\\| `([a-z0-9-]+)` \\|.*" "\\1")

string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
    if(line MATCHES "^E: ")
        message(SEND_ERROR "lintian: ${line}")
    elseif(line MATCHES "^W: [^:]+: ([a-z0-9-]+)")
        if(NOT CMAKE_MATCH_1 IN_LIST rows)
            message(SEND_ERROR "lintian warns ${CMAKE_MATCH_1}, which ${EXPLAINED} does not "
                               "explain:\n  ${line}")
        endif()
    endif()
endforeach()
message(STATUS "lintian:\n${output}")
