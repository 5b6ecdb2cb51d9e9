# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DARTEFACT=<release artefact> -DDEBUG_ARTEFACT=<its debug archive>
#       -DWORK_DIR=<scratch directory> -DOBJCOPY=<objcopy> -DOBJDUMP=<objdump>
#       -DBESIDE=<folder of the debug files beside a binary, or empty>
#       -DDEBUG_ROOT=<folder of the debug tree that stands for the binaries' root, or empty>
#       -DSIZE_LIMITS=<binary|bytes;...> [-DREADOBJ=<llvm-readobj> -DPDBUTIL=<llvm-pdbutil>]
#       -P check_debug_info.cmake
#
# Every binary in the artefact (ELF or PE, found by its first bytes) is stripped, of
# its debug sections and of its symbol table, and its .gnu_debuglink names a file that
# the debug archive holds where gdb looks for it, with the debug sections in it. The
# binaries named in SIZE_LIMITS are no bigger than their limit. Prints every size.
# With PDBUTIL, every PE binary's CodeView entry names a PDB that the debug archive
# holds in a symbol store's layout, <name>/<GUID><age>/<name> at its top, with that GUID
# and age.
include("${CMAKE_CURRENT_LIST_DIR}/../consumer/consumer_steps.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../windows/codeview.cmake")

kelo_install_fresh("${WORK_DIR}/tree")
# A Debian package's files lie under usr/; the debug archive's as the .tar.gz's do.
kelo_unpack("${DEBUG_ARTEFACT}" "${WORK_DIR}/debug")

# The section headers or the symbol table of <file>.
function(dump out option file)
    execute_process(COMMAND "${OBJDUMP}" ${option} "${file}" OUTPUT_VARIABLE dumped
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${dumped}" PARENT_SCOPE)
endfunction()

kelo_binaries(binaries "${WORK_DIR}/tree" PE)
foreach(file IN LISTS binaries)
    set(path "${WORK_DIR}/tree/${file}")
    cmake_path(GET file FILENAME name)
    cmake_path(GET file PARENT_PATH directory)
    file(SIZE "${path}" size)
    message(STATUS "${file}: ${size} bytes")

    dump(sections -h "${path}")
    if(sections MATCHES " (\\.debug_[a-z_]+) ")
        message(SEND_ERROR "${file} still has the debug section ${CMAKE_MATCH_1}")
    endif()
    dump(symbols -t "${path}")
    if(NOT symbols MATCHES "no symbols")
        message(SEND_ERROR "${file} still has a symbol table")
    endif()
    foreach(limit IN LISTS SIZE_LIMITS)
        string(REPLACE "|" ";" limit "${limit}")
        list(GET limit 0 limited)
        list(GET limit 1 bytes)
        if(name STREQUAL limited AND size GREATER bytes)
            message(SEND_ERROR "${file} has ${size} bytes, more than ${bytes}")
        endif()
    endforeach()

    if(PDBUTIL AND name MATCHES "\\.(dll|exe)$")
        kelo_codeview_entry(entry "${path}" "${READOBJ}")
        string(REPLACE "-" "" key "${entry_guid}")
        math(EXPR age "${entry_age}" OUTPUT_FORMAT HEXADECIMAL)
        string(REGEX REPLACE "^0x" "" age "${age}")
        string(TOUPPER "${age}" age)
        set(stored "${entry_name}/${key}${age}/${entry_name}")
        kelo_pdb_summary(pdb "${WORK_DIR}/debug/${stored}" "${PDBUTIL}")
        if(NOT entry_name OR NOT pdb_guid STREQUAL entry_guid OR NOT pdb_age STREQUAL entry_age)
            message(SEND_ERROR "${file} names the PDB '${entry_name}' {${entry_guid}} age "
                               "${entry_age}; the debug archive's ${stored} is "
                               "{${pdb_guid}} age ${pdb_age}")
        endif()
    endif()

    # The link's first field is the debug file's name, ended by a NUL.
    file(REMOVE "${WORK_DIR}/link")
    execute_process(COMMAND "${OBJCOPY}" "--dump-section=.gnu_debuglink=${WORK_DIR}/link"
                            "${path}" "${WORK_DIR}/copy"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT EXISTS "${WORK_DIR}/link")
        message(SEND_ERROR "${file} has no .gnu_debuglink")
        continue()
    endif()
    file(STRINGS "${WORK_DIR}/link" linked LIMIT_COUNT 1)
    cmake_path(APPEND DEBUG_ROOT "${directory}" "${BESIDE}" "${linked}" OUTPUT_VARIABLE debug_file)
    if(NOT EXISTS "${WORK_DIR}/debug/${debug_file}")
        message(SEND_ERROR "${file} links to ${linked}, which the debug archive does not hold "
                           "as ${debug_file}")
        continue()
    endif()
    dump(sections -h "${WORK_DIR}/debug/${debug_file}")
    if(NOT sections MATCHES " \\.debug_info ")
        message(SEND_ERROR "${debug_file} has no .debug_info")
    endif()
endforeach()
if(NOT binaries)
    message(FATAL_ERROR "no binary in ${ARTEFACT}")
endif()
