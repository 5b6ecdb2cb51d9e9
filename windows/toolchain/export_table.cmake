# SPDX-License-Identifier: MIT
# cmake -DHEADER=<public header> -DMINGW_CXX=<C++ compiler for mingw> -DMINGW_NM=<nm> -DCLANG=<clang>
#       -DLLVM_NM=<llvm-nm> -DDLL=<file name> -DSOURCE_DIR=<project root>
#       -DOUTPUT_DIR=<dir> -P export_table.cmake
#
# Derives the DLL's export table from the public header. A translation unit that
# takes the address of every declared export is compiled twice: by clang for the
# Microsoft ABI, which gives each function's decorated name, and by the mingw
# compiler, which gives the name the library's objects define. A second unit makes
# the edge of each export (windows/msvc_eh/export_edge.h), which the table names instead
# of the function itself. Writes:
#   export_edges.cpp  the edges, compiled into the DLL
#   exports.def       for the linker: each decorated name = the edge of the function
#   exports-msvc.def  for llvm-dlltool: the decorated names (the MSVC import library)
#   exports-gnu.def   for GNU dlltool: each GCC name == its decorated name (the import
#                     library of mingw hosts, whose code knows only GCC's names)

cmake_minimum_required(VERSION 3.25)
include("${SOURCE_DIR}/cmake/header_exports.cmake")
kelo_header_exports(functions "${HEADER}")

set(unit "${OUTPUT_DIR}/export_names.cpp")
kelo_write_export_names_unit("${unit}" "${HEADER}")

# The edges name the header by its path in the project, which no build folder changes:
# the path reaches the DLL's debug information.
cmake_path(RELATIVE_PATH HEADER BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE header_in_project)
set(edges "${OUTPUT_DIR}/export_edges.cpp")
set(text "// Generated from ${header_in_project}: the edge of every export.\n")
string(APPEND text "#include \"${header_in_project}\"\n#include \"windows/msvc_eh/export_edge.h\"\n\n")
foreach(function IN LISTS functions)
    string(APPEND text "template struct kelo::msvc_eh::ExportEdge<&${function}>;\n")
endforeach()
file(WRITE "${edges}.new" "${text}")
# Unchanged contents keep the DLL from being rebuilt.
file(COPY_FILE "${edges}.new" "${edges}" ONLY_IF_DIFFERENT)

# Fills <out>_<function> with the link name that the compiler gave each function.
function(link_names out compiler nm)
    execute_process(COMMAND ${compiler} -std=c++20 -c "${unit}" -o "${unit}.${out}.o"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${nm}" --undefined-only "${unit}.${out}.o"
                    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^ \r\n]+" symbols "${symbols}")
    foreach(symbol IN LISTS symbols)
        string(REGEX REPLACE "^__imp_" "" symbol "${symbol}")
        foreach(function IN LISTS functions)
            # ?Name@@... (Microsoft) or _Z<length>Name... (GCC)
            string(LENGTH "${function}" length)
            if(symbol MATCHES "^\\?${function}@@" OR symbol MATCHES "^_Z${length}${function}")
                set(${out}_${function} "${symbol}" PARENT_SCOPE)
            endif()
        endforeach()
    endforeach()
endfunction()

link_names(msvc "${CLANG};--target=x86_64-pc-windows-msvc" "${LLVM_NM}")
link_names(gnu "${MINGW_CXX}" "${MINGW_NM}")

# edge_<function>: the link name of ExportEdge<&function>::Call.
execute_process(COMMAND ${MINGW_CXX} -std=c++20 -DKELO_BUILDING_LIBRARY "-I${SOURCE_DIR}" -c
                        "${edges}" -o "${edges}.o" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${MINGW_NM}" --defined-only "${edges}.o" OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \r\n]+" symbols "${symbols}")
foreach(function IN LISTS functions)
    string(LENGTH "${function}" length)
    foreach(symbol IN LISTS symbols)
        if(symbol MATCHES "^_ZN4kelo7msvc_eh10ExportEdgeIXadL_Z${length}${function}.*E4Call")
            set(edge_${function} "${symbol}")
        endif()
    endforeach()
    if(NOT edge_${function})
        message(FATAL_ERROR "no edge for ${function}")
    endif()
endforeach()

set(ld_def "LIBRARY ${DLL}\nEXPORTS\n")
set(msvc_def "LIBRARY ${DLL}\nEXPORTS\n")
set(gnu_def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(function IN LISTS functions)
    if(NOT msvc_${function} OR NOT gnu_${function})
        message(FATAL_ERROR "no link name for ${function}")
    endif()
    string(APPEND ld_def "    ${msvc_${function}} = ${edge_${function}}\n")
    string(APPEND msvc_def "    ${msvc_${function}}\n")
    string(APPEND gnu_def "    ${gnu_${function}} == ${msvc_${function}}\n")
endforeach()
file(WRITE "${OUTPUT_DIR}/exports.def" "${ld_def}")
file(WRITE "${OUTPUT_DIR}/exports-msvc.def" "${msvc_def}")
file(WRITE "${OUTPUT_DIR}/exports-gnu.def" "${gnu_def}")
