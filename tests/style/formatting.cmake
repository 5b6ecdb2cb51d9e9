# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE_DIR=<project root> -DCLANG_FORMAT=<clang-format> -P formatting.cmake
#
# Fails, naming each file and the first place, where clang-format would change a C++
# file of the tree: `clang-format -i FILE` lays it out as .clang-format says.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
list(FILTER sources EXCLUDE REGEX "^(build|out)/")
list(SORT sources)
set(unformatted "")
foreach(source IN LISTS sources)
    execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror "${source}"
                    WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status
                    ERROR_VARIABLE complaint)
    if(NOT status EQUAL 0)
        string(REGEX MATCH "^[^\n]*" first "${complaint}")
        string(APPEND unformatted "\n  ${first}")
    endif()
endforeach()
if(unformatted)
    message(FATAL_ERROR "not as .clang-format lays it out (clang-format -i):${unformatted}")
endif()
list(LENGTH sources count)
message(STATUS "${count} C++ files as .clang-format lays them out")
