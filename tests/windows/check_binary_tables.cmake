# SPDX-License-Identifier: MIT
# cmake -DREADOBJ=<llvm-readobj> -DHEADER=<public header> -DEXPORTS=<decorated_exports.txt>
#       -DLIBRARY=<KeloCaptureCardID.dll> -DSTORE=<Tabulor.dll> -DTOOL=<kelo-query.exe>
#       -DHANDOVER=<stand_in_store/table_handover.h>
#       [-DOBJDUMP=<objdump> -DPDBUTIL=<llvm-pdbutil> -DWORK_DIR=<folder>]
#       -P check_binary_tables.cmake
#
# Fails unless:
# - the library exports exactly the decorated names of decorated_exports.txt, which
#   name exactly the functions that the header declares;
# - the library imports from Tabulor.dll only CTabulor's virtual table, and otherwise
#   depends on system DLLs alone (no libstdc++, libgcc or libwinpthread DLL);
# - the stand-in store exports only that table and the functions that a tool finds by
#   name (table_handover.h), and depends on system DLLs alone;
# - kelo-query depends on the library, the store's virtual table and system DLLs alone;
# - each of them carries a VERSIONINFO resource, has no link time in its header (the
#   same bytes from every build), and keeps the DLL characteristics DYNAMIC_BASE,
#   NX_COMPAT and HIGH_ENTROPY_VA; and kelo-query a long-path-aware manifest;
# - with OBJDUMP (a hardened build), each of them has functions that the stack protector
#   guards: they read __stack_chk_guard and call __stack_chk_fail.

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/header_exports.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/codeview.cmake")

# ole32: CoTaskMemFree, which frees the media types that DirectShow enumerators hand out.
set(system_dlls kernel32.dll msvcrt.dll ole32.dll)

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

function(read_lines variable command)
    execute_process(COMMAND ${command} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE ";" "\\;" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# <variable>: the names in <file>'s export table, sorted.
function(exports_of variable file)
    read_lines(lines "${READOBJ};--coff-exports;${file}")
    set(names "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *Name: (.+)$")
            list(APPEND names "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(SORT names)
    set(${variable} "${names}" PARENT_SCOPE)
endfunction()

# <prefix>_dlls: the DLLs that <file> imports from, in lower case; <prefix>_<dll>:
# the symbols imported from each.
function(imports_of prefix file)
    read_lines(lines "${READOBJ};--coff-imports;${file}")
    set(dlls "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ *Name: (.+)$")
            string(TOLOWER "${CMAKE_MATCH_1}" dll)
            list(APPEND dlls "${dll}")
            set(${prefix}_${dll} "")
        elseif(line MATCHES "^ *Symbol: ([^ ]+)")
            list(APPEND ${prefix}_${dll} "${CMAKE_MATCH_1}")
            set(${prefix}_${dll} "${${prefix}_${dll}}" PARENT_SCOPE)
        endif()
    endforeach()
    set(${prefix}_dlls "${dlls}" PARENT_SCOPE)
endfunction()

function(expect_dependencies file)
    imports_of(imported "${file}")
    set(allowed ${system_dlls} ${ARGN})
    foreach(dll IN LISTS imported_dlls)
        if(NOT dll IN_LIST allowed)
            fail("${file} depends on ${dll}; allowed: ${allowed}")
        endif()
    endforeach()
    foreach(dll IN LISTS ARGN)
        if(NOT dll IN_LIST imported_dlls)
            fail("${file} does not depend on ${dll}")
        endif()
    endforeach()
endfunction()

function(expect_version_info file)
    execute_process(COMMAND "${READOBJ}" --coff-resources "${file}" OUTPUT_VARIABLE resources
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT resources MATCHES "Type: VERSIONINFO")
        fail("${file} has no VERSIONINFO resource")
    endif()
endfunction()

# The library's export table: the frozen list, and the header's functions.
file(STRINGS "${EXPORTS}" expected)
list(SORT expected)
list(LENGTH expected expected_count)
exports_of(exported "${LIBRARY}")
if(NOT exported STREQUAL expected)
    string(REPLACE ";" "\n  " exported "${exported}")
    fail("${LIBRARY} exports:\n  ${exported}")
endif()

kelo_header_exports(declared "${HEADER}")
set(named "")
foreach(name IN LISTS expected)
    string(REGEX MATCH "^\\?([A-Za-z0-9_]+)@@" _ "${name}")
    list(APPEND named "${CMAKE_MATCH_1}")
endforeach()
list(SORT named)
if(NOT named STREQUAL declared)
    fail("the header declares:\n  ${declared}\nthe export table names:\n  ${named}")
endif()

# The library's imports: the store's virtual table, and the system.
expect_dependencies("${LIBRARY}" tabulor.dll)
imports_of(library "${LIBRARY}")
if(NOT library_tabulor.dll STREQUAL "??_7CTabulor@@6B@")
    fail("imports from Tabulor.dll: '${library_tabulor.dll}', not only ??_7CTabulor@@6B@")
endif()

# The stand-in store and kelo-query.
file(STRINGS "${HANDOVER}" handover REGEX "^inline constexpr const char\\* k[A-Za-z]+ = \"")
set(store_expected "??_7CTabulor@@6B@")
foreach(line IN LISTS handover)
    string(REGEX MATCH "= \"([A-Za-z]+)\";" _ "${line}")
    list(APPEND store_expected "${CMAKE_MATCH_1}")
endforeach()
list(SORT store_expected)
exports_of(store_exports "${STORE}")
if(NOT store_exports STREQUAL store_expected)
    fail("${STORE} exports '${store_exports}', not only '${store_expected}'")
endif()
expect_dependencies("${STORE}")
# kelo-query reads DirectShow's device properties, VARIANTs of BSTRs, with oleaut32;
# to explain an answer it asks the store itself, through the same virtual table; it
# reads its command line wide with shell32's CommandLineToArgvW.
expect_dependencies("${TOOL}" kelocapturecardid.dll tabulor.dll oleaut32.dll shell32.dll)
imports_of(tool "${TOOL}")
if(NOT tool_tabulor.dll STREQUAL "??_7CTabulor@@6B@")
    fail("kelo-query imports from Tabulor.dll: '${tool_tabulor.dll}', not only ??_7CTabulor@@6B@")
endif()

function(expect_hardened_header file)
    execute_process(COMMAND "${READOBJ}" --file-headers "${file}" OUTPUT_VARIABLE headers
                    COMMAND_ERROR_IS_FATAL ANY)
    foreach(characteristic DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA)
        if(NOT headers MATCHES "IMAGE_DLL_CHARACTERISTICS_${characteristic}")
            fail("${file} lacks the DLL characteristic ${characteristic}")
        endif()
    endforeach()
    if(NOT headers MATCHES "TimeDateStamp: [^\n]*\\(0x0\\)")
        string(REGEX MATCH "TimeDateStamp: [^\n]*" stamp "${headers}")
        fail("${file} carries a link time (${stamp}): built without --no-insert-timestamp")
    endif()
endfunction()

foreach(file IN ITEMS "${LIBRARY}" "${STORE}" "${TOOL}")
    expect_version_info("${file}")
    expect_hardened_header("${file}")
endforeach()
# The stack protector's checks, in the disassembly: a read of the guard (through its
# .refptr, or directly) and a call of the failure.
function(expect_stack_protector file)
    kelo_public_addresses(addresses "${file}" "${PDBUTIL}" "${READOBJ}" __stack_chk_guard
                          .refptr.__stack_chk_guard __stack_chk_fail)
    list(GET addresses 0 guard)
    list(GET addresses 1 reference)
    list(GET addresses 2 failure)
    if(NOT guard OR NOT failure)
        fail("${file}'s PDB names no __stack_chk_guard or no __stack_chk_fail")
    endif()
    if(reference)
        set(guard "(${guard}|${reference})")
    endif()
    cmake_path(GET file FILENAME name)
    set(listing "${WORK_DIR}/${name}.disassembly")
    execute_process(COMMAND "${OBJDUMP}" -d "${file}" OUTPUT_FILE "${listing}"
                    COMMAND_ERROR_IS_FATAL ANY)
    file(STRINGS "${listing}" guard_reads REGEX "\tmov .*# 0x${guard}$")
    file(STRINGS "${listing}" failure_calls REGEX "\tcall +0x${failure}$")
    file(REMOVE "${listing}")
    if(NOT guard_reads OR NOT failure_calls)
        fail("${file} has no function that the stack protector guards")
    endif()
endfunction()

if(OBJDUMP)
    foreach(file IN ITEMS "${LIBRARY}" "${STORE}" "${TOOL}")
        expect_stack_protector("${file}")
    endforeach()
    set(guarded "; the stack protector's checks everywhere")
endif()

# kelo-query's manifest opts in to long paths, where Windows allows them.
execute_process(COMMAND "${READOBJ}" --coff-resources "${TOOL}" OUTPUT_VARIABLE resources
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[^|]*[|]([^|]*)[|][^\n]*\n" "\\1" manifest "${resources}")
if(NOT resources MATCHES "Type: MANIFEST \\(ID 24\\)" OR
   NOT manifest MATCHES "<ws2:longPathAware>true</ws2:longPathAware>")
    fail("${TOOL} has no manifest that says longPathAware")
endif()
message(STATUS "${expected_count} decorated exports; ??_7CTabulor@@6B@ the only store import; "
               "system DLLs only; VERSIONINFO, DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA and "
               "no link time everywhere${guarded}")
