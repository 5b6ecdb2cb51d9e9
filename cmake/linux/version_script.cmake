# SPDX-License-Identifier: MIT
# cmake -DHEADER=<public header> -DCXX=<compiler> -DNM=<nm> -DOUTPUT=<file> -P this
#
# Writes the Linux version script from the public header: the link name of every
# function that the header exports, global, and everything else local, so that
# template code from the standard headers cannot leak weak symbols. A translation unit
# that takes the address of every export is compiled, and nm gives the names that the
# compiler chose, as the library's own objects will define them.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../header_exports.cmake")
kelo_header_exports(functions "${HEADER}")

set(unit "${OUTPUT}.names.cpp")
kelo_write_export_names_unit("${unit}" "${HEADER}")

execute_process(COMMAND ${CXX} -std=c++20 -c "${unit}" -o "${unit}.o" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${NM}" --undefined-only "${unit}.o" OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \r\n]+" symbols "${symbols}")

get_filename_component(header_name "${HEADER}" NAME)
set(script "/* Generated from ${header_name}: its exports, and nothing else. */\n{\n  global:\n")
foreach(function IN LISTS functions)
    string(LENGTH "${function}" length)
    set(link_name "")
    foreach(symbol IN LISTS symbols)
        if(symbol MATCHES "^_Z${length}${function}")
            set(link_name "${symbol}")
        endif()
    endforeach()
    if(link_name STREQUAL "")
        message(FATAL_ERROR "no link name for ${function} in:\n${symbols}")
    endif()
    string(APPEND script "    ${link_name};\n")
endforeach()
string(APPEND script "  local: *;\n};\n")
file(WRITE "${OUTPUT}.new" "${script}")
# Unchanged contents keep the library from being linked again.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
