# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DARTEFACTS=<every artefact, joined by commas> -P checksums.cmake
#
# SHA256SUMS beside the artefacts names each of them, and `sha256sum -c` finds every
# sum right.
string(REPLACE "," ";" artefacts "${ARTEFACTS}")
list(GET artefacts 0 first)
cmake_path(GET first PARENT_PATH directory)
if(NOT EXISTS "${directory}/SHA256SUMS")
    message(FATAL_ERROR "no SHA256SUMS in ${directory}; the package step writes it")
endif()
file(STRINGS "${directory}/SHA256SUMS" lines)
foreach(artefact IN LISTS artefacts)
    cmake_path(GET artefact FILENAME name)
    if(NOT "${lines}" MATCHES "(^|;)[0-9a-f]+  ${name}(;|$)")
        message(SEND_ERROR "SHA256SUMS does not name ${name}")
    endif()
endforeach()
execute_process(COMMAND sha256sum -c SHA256SUMS WORKING_DIRECTORY "${directory}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sha256sum -c SHA256SUMS failed:\n${output}")
endif()
message(STATUS "${output}")
