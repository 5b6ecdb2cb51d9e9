# SPDX-License-Identifier: MIT
# cmake -DFOLDER=<folder to make> [-DRUN_FROM=<folder above it>] -DTOOL=<kelo-query.exe> -DLIBRARY=<KeloCaptureCardID.dll>
#       -DSTORE=<Tabulor.dll> -DTABLE=<a device table> -DWARNINGS=<a table with a warning>
#       -DWINE_RUN=<runner;prefix;run> -P folder_paths.cmake
#
# The tool, the library and the stand-in store installed in FOLDER (made afresh: a name
# outside the ANSI code page, or a path longer than MAX_PATH), with the table as
# Tabulor.ini beside the store and as "é tab le.ini", and run from there under wine
# (from RUN_FROM when given: like Windows, wine cannot start a program in a working
# directory longer than MAX_PATH, while it reads tables and loads DLLs there). Fails
# unless every way of naming the table finds it, and the text and JSON output show each
# path as Windows writes it, in UTF-8:
# - the store's own Tabulor.ini, found beside the store;
# - the table by --table, as a full Windows path and as a path relative to the working
#   directory;
# - the table by TABULOR_DEVICE_TABLE;
# - check's findings, which start with the file's path.
# Wine maps the UTF-8 of a Unix file name to Unicode, and so does it with the UTF-8 of
# the arguments and the environment (wine-run.sh runs it in a UTF-8 locale).
cmake_minimum_required(VERSION 3.25)
if(NOT RUN_FROM)
    set(RUN_FROM "${FOLDER}")
endif()

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
file(COPY "${TOOL}" "${LIBRARY}" "${STORE}" DESTINATION "${FOLDER}")
file(COPY_FILE "${TABLE}" "${FOLDER}/Tabulor.ini")
file(COPY_FILE "${TABLE}" "${FOLDER}/é tab le.ini")
file(COPY_FILE "${WARNINGS}" "${FOLDER}/warnings.ini")

# FOLDER as a Windows program sees it: wine's drive Z: is the Unix root.
string(REPLACE "/" "\\" windows "Z:${FOLDER}")
string(LENGTH "${windows}" length)
message(STATUS "the folder: ${windows} (${length} characters)")
# The JSON string of a path: each backslash doubled.
function(json_of variable path)
    string(REPLACE "\\" "\\\\" json "${path}")
    set(${variable} "${json}" PARENT_SCOPE)
endfunction()

set(device "PCI\\VEN_F1A0&DEV_0C01")
set(failures "")

# run_case(<name> EXPECT <text the output must hold> [ERROR <the whole error output>]
#          [ENVIRONMENT <env argument>...] ARGS <argument>...)
function(run_case name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "EXPECT;ERROR" "ENVIRONMENT;ARGS")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ARG_ENVIRONMENT} --
                            ${WINE_RUN} "${windows}\\kelo-query.exe" ${ARG_ARGS}
                    WORKING_DIRECTORY "${RUN_FROM}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    string(REPLACE "\r\n" "\n" out "${out}")
    string(FIND "${out}" "${ARG_EXPECT}" found)
    string(REPLACE "\r\n" "\n" err "${err}")
    if(NOT code EQUAL 0 OR NOT err STREQUAL "${ARG_ERROR}" OR found EQUAL -1)
        string(APPEND failures "${name}: exit code ${code}, expected 0 and output holding\n"
                               "  ${ARG_EXPECT}\n--- output\n${out}--- error output\n${err}---\n")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()

set(own "${windows}\\Tabulor.ini")
set(given "${windows}\\é tab le.ini")
json_of(own_json "${own}")
json_of(given_json "${given}")
set(section ", section [${device}]\n")
set(no_table --unset=TABULOR_DEVICE_TABLE)

run_case(store_table_text EXPECT "\nTable    ${own}${section}" ENVIRONMENT ${no_table}
         ARGS "${device}")
run_case(store_table_json EXPECT "\n  \"table\": \"${own_json}\",\n" ENVIRONMENT ${no_table}
         ARGS --json "${device}")
run_case(table_option_text EXPECT "\nTable    ${given}${section}" ARGS -t "${given}" "${device}")
run_case(table_option_json EXPECT "\n  \"table\": \"${given_json}\",\n"
         ARGS --json -t "${given}" "${device}")
file(RELATIVE_PATH relative "${RUN_FROM}" "${FOLDER}/é tab le.ini")
string(REPLACE "/" "\\" relative "${relative}")
run_case(table_option_relative EXPECT "\nTable    ${relative}${section}"
         ARGS --table "${relative}" "${device}")
run_case(environment_text EXPECT "\nTable    ${given}${section}"
         ENVIRONMENT "TABULOR_DEVICE_TABLE=${given}" ARGS "${device}")
run_case(environment_json EXPECT "\n  \"table\": \"${given_json}\",\n"
         ENVIRONMENT "TABULOR_DEVICE_TABLE=${given}" ARGS --json "${device}")
run_case(list EXPECT "\n  \"table\": \"${given_json}\",\n" ARGS list --json -t "${given}")
set(warnings "${windows}\\warnings.ini")
json_of(warnings_json "${warnings}")
set(summary "0 errors, 1 warning in 1 file\n")
run_case(check_text EXPECT "${warnings}:5: warning: " ERROR "${summary}" ARGS check "${warnings}")
run_case(check_json EXPECT "\"file\": \"${warnings_json}\"," ERROR "${summary}"
         ARGS check --json "${warnings}")

if(failures)
    # NOTICE prints the text as it is; FATAL_ERROR would reflow it.
    message(NOTICE "${failures}")
    message(FATAL_ERROR "kelo-query did not find or show the tables of ${windows}")
endif()
