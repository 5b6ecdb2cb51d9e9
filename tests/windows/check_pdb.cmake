# SPDX-License-Identifier: MIT
# cmake -DBINARY=<a DLL or exe of the build tree> -DREADOBJ=<llvm-readobj>
#       -DPDBUTIL=<llvm-pdbutil> -DSYMBOLIZER=<llvm-symbolizer> -DOBJCOPY=<objcopy>
#       -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch folder>
#       -DNAMESPACE=<the namespace of the binary's own classes>
#       [-DFUNCTIONS=<public names of functions to look up as well>...]
#       -P check_pdb.cmake
#
# Fails unless BINARY's PDB, beside it, is the one a Windows debugger finds and is worth
# finding:
# - the binary's debug directory has a CodeView (RSDS) entry that names <binary>.pdb by
#   file name alone (no build folder), and its GUID and age are the PDB's, as
#   llvm-pdbutil reads them;
# - the PDB has full debug information: functions, their locals, and the classes of
#   NAMESPACE;
# - llvm-symbolizer, given a stripped copy of the binary with only the PDB beside it,
#   turns the address of every function the binary exports, and of FUNCTIONS, into
#   that function's name and a line of a source file of the project.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/codeview.cmake")

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

cmake_path(GET BINARY FILENAME binary_name)
cmake_path(GET BINARY STEM LAST_ONLY stem)
set(pdb_name "${stem}.pdb")
cmake_path(REPLACE_EXTENSION BINARY LAST_ONLY .pdb OUTPUT_VARIABLE pdb)
if(NOT EXISTS "${pdb}")
    fail("no ${pdb_name} beside ${BINARY}")
endif()

# The CodeView entry, and the PDB that agrees.
kelo_codeview_entry(entry "${BINARY}" "${READOBJ}")
if(NOT entry_count EQUAL 1 OR NOT entry_name)
    fail("${binary_name} has ${entry_count} CodeView entries, not one RSDS record")
endif()
if(NOT entry_name STREQUAL pdb_name)
    fail("${binary_name}'s CodeView entry names '${entry_name}', not ${pdb_name}")
endif()
set(guid "${entry_guid}")
kelo_pdb_summary(pdb "${pdb}" "${PDBUTIL}")
if(NOT pdb_guid STREQUAL guid OR NOT pdb_age STREQUAL entry_age)
    fail("${pdb_name} is {${pdb_guid}} age ${pdb_age}; "
         "${binary_name} names {${guid}} age ${entry_age}")
endif()
set(summary "${pdb_summary}")
foreach(part IN ITEMS "Debug Info" Types IDs Publics)
    if(NOT summary MATCHES "Has ${part}: true")
        fail("${pdb_name} has no ${part}:\n${summary}")
    endif()
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(dump "${WORK_DIR}/${pdb_name}.txt")
execute_process(COMMAND "${PDBUTIL}" dump -symbols "${pdb}" OUTPUT_FILE "${dump}"
                COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${dump}" functions REGEX "S_[GL]PROC32 " LIMIT_COUNT 1)
file(STRINGS "${dump}" locals REGEX "S_LOCAL " LIMIT_COUNT 1)
execute_process(COMMAND "${PDBUTIL}" dump -types "${pdb}" OUTPUT_FILE "${dump}"
                COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${dump}" types REGEX "LF_(CLASS|STRUCTURE) .*`${NAMESPACE}::" LIMIT_COUNT 1)
file(REMOVE "${dump}")
if(NOT functions OR NOT locals OR NOT types)
    fail("${pdb_name} lacks functions, locals or the classes of ${NAMESPACE}: "
         "public names only")
endif()

# The addresses: every exported function's (a data export, such as a virtual table,
# lies outside .text), then FUNCTIONS'.
execute_process(COMMAND "${READOBJ}" --file-headers --sections --coff-exports "${BINARY}"
                OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "ImageBase: 0x([0-9A-Fa-f]+)" _ "${headers}")
set(base "0x${CMAKE_MATCH_1}")
string(REGEX MATCH "Name: \\.text [^\n]*\n *VirtualSize: (0x[0-9A-F]+)\n *VirtualAddress: (0x[0-9A-F]+)"
       _ "${headers}")
math(EXPR text_start "${CMAKE_MATCH_2}")
math(EXPR text_end "${CMAKE_MATCH_2} + ${CMAKE_MATCH_1}")
string(REGEX MATCHALL "Name: [^\n]+\n *RVA: 0x[0-9A-F]+" exports "${headers}")
set(names "")
set(addresses "")
foreach(export IN LISTS exports)
    string(REGEX MATCH "Name: ([^\n]+)\n *RVA: (0x[0-9A-F]+)" _ "${export}")
    set(name "${CMAKE_MATCH_1}")
    math(EXPR rva "${CMAKE_MATCH_2}")
    if(rva LESS text_start OR rva GREATER_EQUAL text_end)
        continue()
    endif()
    # A decorated name, ?Name@@..., holds the function's name.
    if(name MATCHES "^\\?([A-Za-z0-9_]+)@@")
        set(name "${CMAKE_MATCH_1}")
    endif()
    math(EXPR address "${base} + ${rva}" OUTPUT_FORMAT HEXADECIMAL)
    list(APPEND names "${name}")
    list(APPEND addresses "${address}")
endforeach()
if(FUNCTIONS)
    kelo_public_addresses(found "${BINARY}" "${PDBUTIL}" "${READOBJ}" ${FUNCTIONS})
    foreach(name address IN ZIP_LISTS FUNCTIONS found)
        if(NOT address)
            fail("${pdb_name} has no public ${name}")
        endif()
        list(APPEND names "${name}")
        list(APPEND addresses "0x${address}")
    endforeach()
endif()
if(NOT names)
    fail("nothing of ${binary_name} to look up")
endif()

# A stripped copy, as it ships, with nothing but the PDB beside it.
set(alone "${WORK_DIR}/alone")
file(REMOVE_RECURSE "${alone}")
file(MAKE_DIRECTORY "${alone}")
file(COPY "${BINARY}" "${pdb}" DESTINATION "${alone}")
execute_process(COMMAND "${OBJCOPY}" --strip-all "${alone}/${binary_name}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${SYMBOLIZER}" --no-inlines "--obj=${alone}/${binary_name}" ${addresses}
                OUTPUT_VARIABLE answers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+\n[^\n]+\n" answers "${answers}")
list(LENGTH names wanted)
list(LENGTH answers answered)
if(NOT answered EQUAL wanted)
    fail("llvm-symbolizer gave ${answered} answers for ${wanted} addresses")
endif()
foreach(name address answer IN ZIP_LISTS names addresses answers)
    string(REGEX MATCH "^([^\n]+)\n([^\n]+):([0-9]+):[0-9]+\n$" _ "${answer}")
    set(function "${CMAKE_MATCH_1}")
    string(REPLACE "\\" "/" file "${CMAKE_MATCH_2}")
    set(line "${CMAKE_MATCH_3}")
    string(FIND "${function}" "${name}" at)
    if(at EQUAL -1 OR NOT line GREATER 0 OR IS_ABSOLUTE "${file}" OR
       NOT EXISTS "${SOURCE_DIR}/${file}")
        fail("${binary_name}'s ${name} at ${address}: llvm-symbolizer, from ${pdb_name} "
             "alone, says\n${answer}not ${name} at a line of the project's own source")
    endif()
endforeach()
file(REMOVE_RECURSE "${alone}")
message(STATUS "${binary_name}: names ${pdb_name} {${guid}} age ${entry_age}, as the PDB "
               "does; functions, locals and types; ${wanted} functions found at their lines")
