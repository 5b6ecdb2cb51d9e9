# SPDX-License-Identifier: MIT
# Run by cpack on the Windows archives' staging tree, before it is packed, so that both
# zips and SHA256SUMS are made from what this leaves. Every .dll and .exe in it is:
#
# 1. made ready for a signature, signed or not: its size rounded up to 8 bytes with
#    zeros and its PE checksum set. A signature is appended at an 8-byte boundary, and
#    `osslsigncode remove-signature` keeps that padding and writes the checksum, so an
#    unsigned binary that already has both is what removing a signature gives back
#    (pe_image.cmake).
# 2. with KELO_SIGNING_CERTIFICATE (a PEM certificate chain, the signer's certificate
#    first) and KELO_SIGNING_KEY (its PEM private key) in the environment, signed with
#    Authenticode, SHA-256, by osslsigncode. KELO_SIGNING_KEY_PASSWORD unlocks an
#    encrypted key; it is handed over on a pipe, in no command line. With
#    KELO_SIGNING_TIMESTAMP_URL, an RFC 3161 time-stamp server countersigns.
#
# A signing that fails, or that removing the signature would not undo to the byte, stops
# cpack; the artefacts of an earlier run are removed first, so none is left behind.
include("${CMAKE_CURRENT_LIST_DIR}/pe_image.cmake")

set(certificate "$ENV{KELO_SIGNING_CERTIFICATE}")
set(key "$ENV{KELO_SIGNING_KEY}")
set(timestamp_url "$ENV{KELO_SIGNING_TIMESTAMP_URL}")

# signing_error(<text>...): stops cpack with the text, its parts joined.
function(signing_error)
    string(CONCAT text ${ARGV})
    message(FATAL_ERROR "Signing the Windows binaries failed: ${text}")
endfunction()

set(signing OFF)
if(NOT certificate STREQUAL "" OR NOT key STREQUAL "")
    set(signing ON)
    file(GLOB earlier LIST_DIRECTORIES false
         "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}*.zip"
         "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
    if(earlier)
        file(REMOVE ${earlier})
    endif()
    if(key STREQUAL "")
        signing_error("KELO_SIGNING_CERTIFICATE is set, and KELO_SIGNING_KEY, its private "
                      "key, is not: signing needs both")
    elseif(certificate STREQUAL "")
        signing_error("KELO_SIGNING_KEY is set, and KELO_SIGNING_CERTIFICATE, the "
                      "certificate chain of that key, is not: signing needs both")
    endif()
    foreach(variable IN ITEMS KELO_SIGNING_CERTIFICATE KELO_SIGNING_KEY)
        if(NOT EXISTS "$ENV{${variable}}" OR IS_DIRECTORY "$ENV{${variable}}")
            signing_error("${variable} names no file: $ENV{${variable}}")
        endif()
    endforeach()
    if(NOT KELO_OSSLSIGNCODE)
        signing_error("CMake found no osslsigncode at configure time: install it "
                      "(scripts/bootstrap.sh windows) and configure again")
    endif()
endif()

# Signs <file> in place, and checks that removing the signature gives it back unchanged.
function(sign file)
    set(signed "${file}.signed")
    set(restored "${file}.restored")
    file(REMOVE "${signed}" "${restored}")
    set(options -certs "${certificate}" -key "${key}" -h sha256 -n "${CPACK_PACKAGE_NAME}")
    if(NOT timestamp_url STREQUAL "")
        list(APPEND options -ts "${timestamp_url}")
    endif()
    if(NOT "$ENV{KELO_SIGNING_KEY_PASSWORD}" STREQUAL "")
        # printf is the shell's own, so the password is in no process's arguments.
        execute_process(COMMAND sh -c [[printf '%s' "$KELO_SIGNING_KEY_PASSWORD"]]
                        COMMAND "${KELO_OSSLSIGNCODE}" sign ${options} -readpass /dev/stdin
                                -in "${file}" -out "${signed}"
                        RESULTS_VARIABLE results OUTPUT_VARIABLE report ERROR_VARIABLE report)
        list(GET results 1 result)
    else()
        # An encrypted key then fails at once, where a terminal would be asked.
        execute_process(COMMAND "${KELO_OSSLSIGNCODE}" sign ${options} -pass ""
                                -in "${file}" -out "${signed}"
                        INPUT_FILE /dev/null
                        RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
    endif()
    cmake_path(GET file FILENAME name)
    if(NOT result EQUAL 0 OR NOT EXISTS "${signed}")
        file(REMOVE "${signed}")
        signing_error("osslsigncode could not sign ${name} with the certificate "
                      "${certificate} and the key ${key} (a key that is not the "
                      "certificate's, an encrypted key without its password in "
                      "KELO_SIGNING_KEY_PASSWORD, or a time-stamp server out of reach?):\n"
                      "${report}")
    endif()
    execute_process(COMMAND "${KELO_OSSLSIGNCODE}" remove-signature -in "${signed}"
                            -out "${restored}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${file}" "${restored}"
                    RESULT_VARIABLE differ)
    file(REMOVE "${restored}")
    if(NOT result EQUAL 0 OR NOT differ EQUAL 0)
        file(REMOVE "${signed}")
        signing_error("removing the signature from ${name} does not give back the unsigned "
                      "binary:\n${report}")
    endif()
    # Over the unsigned file, which keeps its permissions.
    execute_process(COMMAND cp "${signed}" "${file}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${signed}")
endfunction()

file(GLOB_RECURSE binaries LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/*.dll" "${CPACK_TEMPORARY_DIRECTORY}/*.exe")
foreach(binary IN LISTS binaries)
    pe_prepare_for_signature("${binary}")
    if(signing)
        sign("${binary}")
        cmake_path(RELATIVE_PATH binary BASE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
        message(STATUS "Signed ${binary}")
    endif()
endforeach()
