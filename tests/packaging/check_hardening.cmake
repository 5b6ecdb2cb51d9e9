# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DARTEFACT=<release artefact> -DWORK_DIR=<scratch directory> -DREADELF=<readelf>
#       -DBINDIR=<bindir under the prefix> -P check_hardening.cmake
#
# Every ELF binary in the artefact is built as Debian hardens its own: RELRO with
# BIND_NOW, and the stack protector's or _FORTIFY_SOURCE's checks among the functions
# it calls; the programs in BINDIR are PIE.
include("${CMAKE_CURRENT_LIST_DIR}/../consumer/consumer_steps.cmake")

kelo_install_fresh("${WORK_DIR}/tree")

function(read_elf out option file)
    execute_process(COMMAND "${READELF}" -W ${option} "${file}" OUTPUT_VARIABLE read
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${read}" PARENT_SCOPE)
endfunction()

kelo_binaries(binaries "${WORK_DIR}/tree")
foreach(file IN LISTS binaries)
    set(path "${WORK_DIR}/tree/${file}")
    read_elf(dynamic -d "${path}")
    read_elf(segments -l "${path}")
    read_elf(symbols --dyn-syms "${path}")
    if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
        message(SEND_ERROR "${file} is not linked with -z now (no BIND_NOW)")
    endif()
    if(NOT segments MATCHES "GNU_RELRO")
        message(SEND_ERROR "${file} has no GNU_RELRO segment (-z relro)")
    endif()
    if(NOT symbols MATCHES " (__stack_chk_fail|__[a-z0-9_]+_chk)(@|\n)")
        message(SEND_ERROR "${file} calls neither __stack_chk_fail nor a _chk function: "
                           "built without the stack protector and _FORTIFY_SOURCE")
    endif()
    if(file MATCHES "^${BINDIR}/")
        if(NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]* PIE")
            message(SEND_ERROR "${file} is a program that is not PIE")
        endif()
    endif()
    message(STATUS "${file}: hardened")
endforeach()
if(NOT binaries)
    message(FATAL_ERROR "no ELF binary in ${ARTEFACT}")
endif()
