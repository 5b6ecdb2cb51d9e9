# SPDX-License-Identifier: MIT
# What a Windows binary says of its PDB, and what the PDB says, read with llvm-readobj
# and llvm-pdbutil.

# kelo_codeview_entry(<prefix> <binary> <readobj>)
# <prefix>_count: the number of CodeView entries in <binary>'s debug directory; of an
# RSDS entry, <prefix>_name: the PDB's name as the entry gives it, <prefix>_guid: its
# GUID as Windows prints it (no braces), <prefix>_age: its age.
function(kelo_codeview_entry prefix binary readobj)
    execute_process(COMMAND "${readobj}" --coff-debug-directory "${binary}"
                    OUTPUT_VARIABLE directory COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "Type: CodeView" entries "${directory}")
    list(LENGTH entries count)
    set(${prefix}_count ${count} PARENT_SCOPE)
    set(${prefix}_name "" PARENT_SCOPE)
    if(NOT directory MATCHES "PDBSignature: 0x53445352\n *PDBGUID: \\(([0-9A-F ]+)\\)\n *PDBAge: ([0-9]+)\n *PDBFileName: ([^\n]*)\n")
        return()
    endif()
    set(${prefix}_age "${CMAKE_MATCH_2}" PARENT_SCOPE)
    set(${prefix}_name "${CMAKE_MATCH_3}" PARENT_SCOPE)
    # The GUID's first three fields are little-endian, and printed as numbers.
    string(REPLACE " " ";" bytes "${CMAKE_MATCH_1}")
    set(guid "")
    foreach(index IN ITEMS 3 2 1 0 - 5 4 - 7 6 - 8 9 - 10 11 12 13 14 15)
        if(index STREQUAL "-")
            string(APPEND guid "-")
        else()
            list(GET bytes ${index} byte)
            string(APPEND guid "${byte}")
        endif()
    endforeach()
    set(${prefix}_guid "${guid}" PARENT_SCOPE)
endfunction()

# kelo_pdb_summary(<prefix> <pdb> <pdbutil>)
# <prefix>_guid and <prefix>_age: the PDB's, as llvm-pdbutil reads them (both empty if
# it reads none); <prefix>_summary: all it says.
function(kelo_pdb_summary prefix pdb pdbutil)
    execute_process(COMMAND "${pdbutil}" dump -summary "${pdb}" OUTPUT_VARIABLE summary
                    ERROR_VARIABLE summary RESULT_VARIABLE status)
    set(${prefix}_summary "${summary}" PARENT_SCOPE)
    set(${prefix}_guid "" PARENT_SCOPE)
    set(${prefix}_age "" PARENT_SCOPE)
    if(status EQUAL 0 AND summary MATCHES "\n *Age: ([0-9]+)\n *GUID: {([0-9A-F-]+)}")
        set(${prefix}_age "${CMAKE_MATCH_1}" PARENT_SCOPE)
        set(${prefix}_guid "${CMAKE_MATCH_2}" PARENT_SCOPE)
    endif()
endfunction()

# kelo_public_addresses(<variable> <binary> <pdbutil> <readobj> <symbol>...)
# <variable>: the address of each symbol, in lower-case hex digits with no 0x (as
# objdump and llvm-symbolizer print them), found in the publics of the PDB beside
# <binary>: the linker writes no symbol table into a binary whose debug information is
# a PDB. An empty item for a symbol that the PDB lacks.
function(kelo_public_addresses variable binary pdbutil readobj)
    cmake_path(REPLACE_EXTENSION binary LAST_ONLY .pdb OUTPUT_VARIABLE pdb)
    execute_process(COMMAND "${readobj}" --file-headers --sections "${binary}"
                    OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "ImageBase: 0x([0-9A-Fa-f]+)" _ "${headers}")
    set(base "0x${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "VirtualAddress: 0x[0-9A-Fa-f]+" sections "${headers}")
    execute_process(COMMAND "${pdbutil}" dump -publics "${pdb}" OUTPUT_VARIABLE publics
                    COMMAND_ERROR_IS_FATAL ANY)
    set(addresses "")
    foreach(symbol IN LISTS ARGN)
        string(REPLACE "." "\\." pattern "${symbol}")
        if(NOT publics MATCHES "`${pattern}`\n +flags = [a-z |]+, addr = ([0-9]+):([0-9]+)")
            list(APPEND addresses "")
            continue()
        endif()
        set(offset ${CMAKE_MATCH_2})
        math(EXPR index "${CMAKE_MATCH_1} - 1")
        list(GET sections ${index} section)
        string(REGEX REPLACE "^VirtualAddress: " "" section "${section}")
        math(EXPR address "${base} + ${section} + ${offset}" OUTPUT_FORMAT HEXADECIMAL)
        string(REGEX REPLACE "^0x" "" address "${address}")
        string(TOLOWER "${address}" address)
        list(APPEND addresses "${address}")
    endforeach()
    set(${variable} "${addresses}" PARENT_SCOPE)
endfunction()
