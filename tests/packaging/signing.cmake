# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DCHECK=<signed|failures> -DCPACK_CONFIG=<the build's CPackConfig.cmake>
#       -DPACKAGES=<the package step's folder> -DWORK_DIR=<scratch directory>
#       -DOSSLSIGNCODE=<osslsigncode> -DOPENSSL=<openssl> -P signing.cmake
#
# The Authenticode signing of the Windows zips, through the package step itself (cpack
# on the build tree, into a folder of the test's own), with a throwaway certificate
# authority and code-signing certificate made here by openssl.
#   signed    every .dll and .exe in the zips verifies against the authority, with
#             SHA-256; a changed byte fails verification; removing the signatures gives
#             the unsigned package step's bytes, and every other file is the same; the
#             package step's own artefacts are these unsigned ones (byte for byte, or
#             when the workflow signed them, with their signatures removed)
#   failures  each way that signing can go wrong fails the package step, with a message
#             that says why, and leaves no zip behind
include("${CMAKE_CURRENT_LIST_DIR}/../consumer/consumer_steps.cmake")

set(signing_variables KELO_SIGNING_CERTIFICATE KELO_SIGNING_KEY KELO_SIGNING_KEY_PASSWORD
    KELO_SIGNING_TIMESTAMP_URL)
# Quotes, a space and a dollar: the password reaches osslsigncode as it is.
set(password [[it's a "pass" $word]])
file(REMOVE_RECURSE "${WORK_DIR}")
set(pki "${WORK_DIR}/pki")
file(MAKE_DIRECTORY "${pki}")

# A certificate authority and a code-signing certificate it issued; the certificate
# chain the release manager gives (the signer's certificate, then the authority's); the
# signer's key encrypted with the password; a key of no certificate; a file of no key.
file(WRITE "${pki}/extensions.cnf" "
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
")
foreach(name IN ITEMS authority signer stranger)
    kelo_run(output COMMAND "${OPENSSL}" genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048
                            -out "${pki}/${name}.key")
endforeach()
kelo_run(output COMMAND "${OPENSSL}" req -x509 -new -key "${pki}/authority.key"
                        -subj "/CN=Throwaway Test Authority" -days 2
                        -config "${pki}/extensions.cnf" -extensions authority
                        -out "${pki}/authority.pem")
kelo_run(output COMMAND "${OPENSSL}" req -new -key "${pki}/signer.key"
                        -subj "/CN=Throwaway Test Signer" -out "${pki}/signer.csr")
kelo_run(output COMMAND "${OPENSSL}" x509 -req -in "${pki}/signer.csr" -days 2
                        -CA "${pki}/authority.pem" -CAkey "${pki}/authority.key"
                        -set_serial 1 -extfile "${pki}/extensions.cnf" -extensions signer
                        -out "${pki}/signer.pem")
file(READ "${pki}/signer.pem" signer)
file(READ "${pki}/authority.pem" authority)
file(WRITE "${pki}/chain.pem" "${signer}${authority}")
kelo_run(output ENV "KELO_TEST_PASSWORD=${password}"
         COMMAND "${OPENSSL}" pkey -in "${pki}/signer.key" -aes256
                 -passout env:KELO_TEST_PASSWORD -out "${pki}/encrypted.key")
file(WRITE "${pki}/no.key" "-----BEGIN PRIVATE KEY-----\nbm8ga2V5\n-----END PRIVATE KEY-----\n")

# package(<folder> <result variable> <output variable> [<name=value>...])
# The package step into <folder>, with only the given signing variables in its
# environment.
function(package folder result_out output_out)
    set(unset "")
    foreach(name IN LISTS signing_variables)
        list(APPEND unset "--unset=${name}")
    endforeach()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${unset} ${ARGN}
                            cpack --config "${CPACK_CONFIG}" -B "${folder}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_out} "${result}" PARENT_SCOPE)
    set(${output_out} "${output}" PARENT_SCOPE)
endfunction()

# zips(<out> <folder>): the names of the zips in <folder>, sorted.
function(zips out folder)
    file(GLOB names LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*.zip")
    list(SORT names)
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

# verify(<result variable> <output variable> <binary>): osslsigncode verify against
# the throwaway authority.
function(verify result_out output_out binary)
    execute_process(COMMAND "${OSSLSIGNCODE}" verify -CAfile "${pki}/authority.pem"
                            -in "${binary}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_out} "${result}" PARENT_SCOPE)
    set(${output_out} "${output}" PARENT_SCOPE)
endfunction()

# compare_with_unsigned(<folder> [VERIFY]): each zip in <folder> holds the files of its
# unsigned namesake, each the same but for a signature on every .dll and .exe, which
# with VERIFY verifies against the throwaway authority.
function(compare_with_unsigned folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "VERIFY" "" "")
    zips(signed_zips "${folder}")
    if(NOT signed_zips STREQUAL unsigned_zips)
        message(FATAL_ERROR "${folder} holds the zips '${signed_zips}', where the unsigned "
                            "package step made '${unsigned_zips}'")
    endif()
    cmake_path(GET folder FILENAME label)
    set(signatures 0)
    foreach(zip IN LISTS signed_zips)
        set(tree "${WORK_DIR}/trees/${label}/${zip}")
        set(unsigned_tree "${WORK_DIR}/trees/unsigned/${zip}")
        kelo_unpack("${folder}/${zip}" "${tree}")
        if(NOT EXISTS "${unsigned_tree}")
            kelo_unpack("${WORK_DIR}/unsigned/${zip}" "${unsigned_tree}")
        endif()
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
        file(GLOB_RECURSE unsigned_files LIST_DIRECTORIES false RELATIVE "${unsigned_tree}"
             "${unsigned_tree}/*")
        if(NOT files STREQUAL unsigned_files)
            message(FATAL_ERROR "${label}/${zip} holds\n  ${files}\nand the unsigned zip\n"
                                "  ${unsigned_files}")
        endif()
        foreach(file IN LISTS files)
            if(NOT file MATCHES "\\.(dll|exe)$")
                execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                                        "${tree}/${file}" "${unsigned_tree}/${file}"
                                RESULT_VARIABLE differ)
                if(NOT differ EQUAL 0)
                    message(SEND_ERROR "${label}/${zip}: ${file} is not the unsigned zip's")
                endif()
                continue()
            endif()
            math(EXPR signatures "${signatures} + 1")
            if(arg_VERIFY)
                verify(result output "${tree}/${file}")
                if(NOT result EQUAL 0 OR NOT output MATCHES "Message digest algorithm *: SHA256")
                    message(SEND_ERROR "${label}/${zip}: ${file} does not verify with a "
                                       "SHA-256 signature:\n${output}")
                endif()
            endif()
            set(restored "${WORK_DIR}/restored")
            file(REMOVE "${restored}")
            execute_process(COMMAND "${OSSLSIGNCODE}" remove-signature -in "${tree}/${file}"
                                    -out "${restored}"
                            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
            execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${restored}"
                                    "${unsigned_tree}/${file}"
                            RESULT_VARIABLE differ)
            if(NOT result EQUAL 0 OR NOT differ EQUAL 0)
                message(SEND_ERROR "${label}/${zip}: ${file} without its signature is not the "
                                   "unsigned binary:\n${output}")
            endif()
        endforeach()
    endforeach()
    if(signatures EQUAL 0)
        message(FATAL_ERROR "${folder}: no .dll or .exe in the zips")
    endif()
    message(STATUS "${label}: ${signatures} signed binaries, none but their signatures changed")
endfunction()

# The package step with no signing variables: what every signed run is compared with.
package("${WORK_DIR}/unsigned" result output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the unsigned package step failed:\n${output}")
endif()
zips(unsigned_zips "${WORK_DIR}/unsigned")

if(CHECK STREQUAL "signed")
    # The unsigned binaries have no signature, and are ready for one.
    foreach(zip IN LISTS unsigned_zips)
        kelo_unpack("${WORK_DIR}/unsigned/${zip}" "${WORK_DIR}/trees/unsigned/${zip}")
        file(GLOB_RECURSE binaries LIST_DIRECTORIES false RELATIVE
             "${WORK_DIR}/trees/unsigned/${zip}" "${WORK_DIR}/trees/unsigned/${zip}/*.dll"
             "${WORK_DIR}/trees/unsigned/${zip}/*.exe")
        foreach(binary IN LISTS binaries)
            set(path "${WORK_DIR}/trees/unsigned/${zip}/${binary}")
            # osslsigncode prints the checksum it calculates beside the file's, where they
            # differ (or always).
            verify(result output "${path}")
            if(result EQUAL 0 OR NOT output MATCHES "No signature found")
                message(SEND_ERROR "${binary} of the unsigned ${zip} is signed:\n${output}")
            endif()
            if(output MATCHES "Current PE checksum *: *([0-9A-Fa-f]+)")
                set(written "${CMAKE_MATCH_1}")
                if(NOT output MATCHES "Calculated PE checksum *: *${written}")
                    message(SEND_ERROR "${binary} of the unsigned ${zip} has a wrong PE "
                                       "checksum:\n${output}")
                endif()
            endif()
            file(SIZE "${path}" size)
            math(EXPR unaligned "${size} % 8")
            if(unaligned)
                message(SEND_ERROR "${binary} of the unsigned ${zip} has ${size} bytes, where "
                                   "a signature starts at a multiple of 8")
            endif()
        endforeach()
    endforeach()

    # The package step's own artefacts are what the same step gives here: the unsigned
    # ones, or if the workflow was given a certificate, those and signatures alone.
    set(workflow_signed OFF)
    foreach(name IN ITEMS KELO_SIGNING_CERTIFICATE KELO_SIGNING_KEY)
        if(NOT "$ENV{${name}}" STREQUAL "")
            set(workflow_signed ON)
        endif()
    endforeach()
    if(workflow_signed)
        compare_with_unsigned("${PACKAGES}")
    else()
        zips(package_zips "${PACKAGES}")
        if(NOT package_zips STREQUAL unsigned_zips)
            message(FATAL_ERROR "the package step made '${package_zips}', this run "
                                "'${unsigned_zips}'")
        endif()
        foreach(name IN LISTS unsigned_zips ITEMS SHA256SUMS)
            execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                                    "${PACKAGES}/${name}" "${WORK_DIR}/unsigned/${name}"
                            RESULT_VARIABLE differ)
            if(NOT differ EQUAL 0)
                message(SEND_ERROR "${name} of the package step differs from an unsigned "
                                   "package step's")
            endif()
        endforeach()
    endif()

    set(signed "${WORK_DIR}/signed")
    package("${signed}" result output "KELO_SIGNING_CERTIFICATE=${pki}/chain.pem"
            "KELO_SIGNING_KEY=${pki}/signer.key")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the signed package step failed:\n${output}")
    endif()
    compare_with_unsigned("${signed}" VERIFY)
    # SHA256SUMS is the signed zips'.
    set(signed_zips "${unsigned_zips}")
    list(TRANSFORM signed_zips PREPEND "${signed}/")
    list(JOIN signed_zips "," signed_zips)
    kelo_run(output COMMAND "${CMAKE_COMMAND}" "-DARTEFACTS=${signed_zips}"
                            -P "${CMAKE_CURRENT_LIST_DIR}/checksums.cmake")

    # One byte changed in the middle of a signed DLL, in its code or data.
    set(tampered "${WORK_DIR}/tampered.dll")
    foreach(zip IN LISTS unsigned_zips)
        set(library "${WORK_DIR}/trees/signed/${zip}/bin/KeloCaptureCardID.dll")
        if(EXISTS "${library}")
            file(COPY_FILE "${library}" "${tampered}")
        endif()
    endforeach()
    file(SIZE "${tampered}" size)
    math(EXPR middle "${size} / 2")
    file(READ "${tampered}" byte OFFSET ${middle} LIMIT 1 HEX)
    math(EXPR byte "0x${byte} ^ 0xff" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" byte "${byte}")
    if(byte MATCHES "^.$")
        set(byte "0${byte}")
    endif()
    execute_process(COMMAND printf "\\x${byte}"
                    COMMAND dd "of=${tampered}" bs=1 seek=${middle} count=1 conv=notrunc
                            status=none
                    COMMAND_ERROR_IS_FATAL ANY)
    verify(result output "${tampered}")
    if(result EQUAL 0)
        message(SEND_ERROR "a signed DLL with the byte at ${middle} changed verifies:\n${output}")
    endif()

    # An encrypted key and its password.
    package("${WORK_DIR}/encrypted" result output "KELO_SIGNING_CERTIFICATE=${pki}/chain.pem"
            "KELO_SIGNING_KEY=${pki}/encrypted.key" "KELO_SIGNING_KEY_PASSWORD=${password}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "signing with the encrypted key and its password failed:\n${output}")
    endif()
    compare_with_unsigned("${WORK_DIR}/encrypted" VERIFY)
elseif(CHECK STREQUAL "failures")
    # case | the signing variables | what the message says
    set(cases
        "only_the_certificate|KELO_SIGNING_CERTIFICATE=${pki}/chain.pem|KELO_SIGNING_KEY, its private key, is not"
        "only_the_key|KELO_SIGNING_KEY=${pki}/signer.key|KELO_SIGNING_CERTIFICATE, the certificate chain of that key, is not"
        "no_certificate_file|KELO_SIGNING_CERTIFICATE=${pki}/missing.pem,KELO_SIGNING_KEY=${pki}/signer.key|KELO_SIGNING_CERTIFICATE names no file"
        "no_key_file|KELO_SIGNING_CERTIFICATE=${pki}/chain.pem,KELO_SIGNING_KEY=${pki}|KELO_SIGNING_KEY names no file"
        "not_a_key|KELO_SIGNING_CERTIFICATE=${pki}/chain.pem,KELO_SIGNING_KEY=${pki}/no.key|could not sign"
        "another_certificate_s_key|KELO_SIGNING_CERTIFICATE=${pki}/chain.pem,KELO_SIGNING_KEY=${pki}/stranger.key|could not sign"
        "not_a_certificate|KELO_SIGNING_CERTIFICATE=${pki}/signer.key,KELO_SIGNING_KEY=${pki}/signer.key|could not sign"
        "encrypted_key_without_password|KELO_SIGNING_CERTIFICATE=${pki}/chain.pem,KELO_SIGNING_KEY=${pki}/encrypted.key|could not sign"
        "wrong_password|KELO_SIGNING_CERTIFICATE=${pki}/chain.pem,KELO_SIGNING_KEY=${pki}/encrypted.key,KELO_SIGNING_KEY_PASSWORD=wrong|could not sign"
        # Nothing listens on the discard port, so the time stamp cannot be had.
        "time_stamp_server_out_of_reach|KELO_SIGNING_CERTIFICATE=${pki}/chain.pem,KELO_SIGNING_KEY=${pki}/signer.key,KELO_SIGNING_TIMESTAMP_URL=http://127.0.0.1:9/|could not sign")
    foreach(case IN LISTS cases)
        string(REPLACE "|" ";" case "${case}")
        list(GET case 0 name)
        list(GET case 1 environment)
        list(GET case 2 expected)
        string(REPLACE "," ";" environment "${environment}")
        # The zips and sums of an earlier, unsigned run lie in the folder.
        set(folder "${WORK_DIR}/${name}")
        file(MAKE_DIRECTORY "${folder}")
        foreach(earlier IN LISTS unsigned_zips ITEMS SHA256SUMS)
            file(COPY_FILE "${WORK_DIR}/unsigned/${earlier}" "${folder}/${earlier}")
        endforeach()
        package("${folder}" result output ${environment})
        # CMake wraps a long message.
        string(REGEX REPLACE "\n *" " " output "${output}")
        zips(left "${folder}")
        if(result EQUAL 0)
            message(SEND_ERROR "${name}: the package step succeeded")
        elseif(NOT output MATCHES "Signing the Windows binaries failed: .*${expected}")
            message(SEND_ERROR "${name}: the package step failed without saying "
                               "'${expected}':\n${output}")
        endif()
        if(left OR EXISTS "${folder}/SHA256SUMS")
            message(SEND_ERROR "${name}: the failed package step left ${left} SHA256SUMS")
        endif()
        message(STATUS "${name}: fails, saying '${expected}'")
    endforeach()
else()
    message(FATAL_ERROR "CHECK is signed or failures, not '${CHECK}'")
endif()
