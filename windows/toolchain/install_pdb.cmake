# SPDX-License-Identifier: MIT
# Included by an install script with KELO_PDB (a binary's PDB) and KELO_PDBUTIL
# (llvm-pdbutil) set. Installs the PDB in a symbol store's layout at the top of the
# tree, <name>.pdb/<GUID><age>/<name>.pdb, where the GUID is its 32 hex digits in the
# order Windows prints them and the age is in hex: the folder that WinDbg and Visual
# Studio look in for the PDB that a binary's CodeView entry names, with the top of the
# tree on their symbol path.
execute_process(COMMAND "${KELO_PDBUTIL}" dump -summary "${KELO_PDB}"
                OUTPUT_VARIABLE kelo_summary COMMAND_ERROR_IS_FATAL ANY)
if(NOT kelo_summary MATCHES "\n *Age: ([0-9]+)\n *GUID: {([0-9A-F-]+)}")
    message(FATAL_ERROR "llvm-pdbutil reads no GUID and age in ${KELO_PDB}:\n${kelo_summary}")
endif()
string(REPLACE "-" "" kelo_guid "${CMAKE_MATCH_2}")
math(EXPR kelo_age "${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x" "" kelo_age "${kelo_age}")
string(TOUPPER "${kelo_age}" kelo_age)
cmake_path(GET KELO_PDB FILENAME kelo_name)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${kelo_name}/${kelo_guid}${kelo_age}"
     TYPE FILE FILES "${KELO_PDB}")
