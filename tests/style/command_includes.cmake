# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE_DIR=<project root> -P command_includes.cmake
#
# kelo-query keeps a folder per command: no command's sources include another
# command's headers, and shared/ includes none. What two commands both use lives in
# shared/ (cli/, the command line and the one list of commands, is no command).
# Fails, naming each file and the header it should not include.
set(tool "${SOURCE_DIR}/tools/kelo-query")
file(GLOB folders RELATIVE "${tool}" LIST_DIRECTORIES true "${tool}/*")
set(commands "")
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${tool}/${folder}" AND NOT folder MATCHES "^(cli|shared)$")
        list(APPEND commands "${folder}")
    endif()
endforeach()
list(LENGTH commands count)
if(count LESS 8)
    message(FATAL_ERROR "only ${count} command folders in ${tool}: ${commands}")
endif()
list(JOIN commands "|" command_names)

set(crossing "")
file(GLOB_RECURSE sources RELATIVE "${tool}" "${tool}/*.cpp" "${tool}/*.h")
list(SORT sources)
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" owner "${source}")
    if(owner STREQUAL source OR owner STREQUAL "cli")
        continue()  # main.cpp and the command list name every command
    endif()
    file(STRINGS "${tool}/${source}" includes REGEX "^#include \"(${command_names})/")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${include}")
        string(REGEX MATCH "^[^/]+" folder "${header}")
        if(folder STREQUAL owner)
            continue()
        endif()
        string(APPEND crossing "\n  ${source} includes ${header}")
    endforeach()
endforeach()
if(crossing)
    message(FATAL_ERROR "a command's header included outside its folder (move what both use to "
                        "shared/):${crossing}")
endif()
message(STATUS "${count} command folders of kelo-query, none including another's headers")
