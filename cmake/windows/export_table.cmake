# cmake -DHEADER=<public header> -DGNU_CXX=<mingw g++> -DGNU_NM=<nm> -DCLANG=<clang>
#       -DLLVM_NM=<llvm-nm> -DDLL=<file name> -DOUTPUT_DIR=<dir> -P export_table.cmake
#
# Derives the DLL's export table from the public header. A translation unit that
# takes the address of every declared export is compiled twice: by clang for the
# Microsoft ABI, which gives each function's decorated name, and by the mingw
# compiler, which gives the name the library's objects define. Writes:
#   exports.def       for ld: each decorated name = the function that implements it
#   exports-msvc.def  for llvm-dlltool: the decorated names (the MSVC import library)
#   exports-gnu.def   for GNU dlltool: each GCC name == its decorated name (the import
#                     library of mingw hosts, whose code knows only GCC's names)

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../header_exports.cmake")
kelo_header_exports(functions "${HEADER}")

set(unit "${OUTPUT_DIR}/export_names.cpp")
set(text "// Generated from ${HEADER}: names every export, so that its link name is emitted.\n")
string(APPEND text "#include \"${HEADER}\"\n\nextern void* const kExports[];\nvoid* const kExports[] = {\n")
foreach(function IN LISTS functions)
    string(APPEND text "    reinterpret_cast<void*>(&${function}),\n")
endforeach()
string(APPEND text "};\n")
file(WRITE "${unit}" "${text}")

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
link_names(gnu "${GNU_CXX}" "${GNU_NM}")

set(ld_def "LIBRARY ${DLL}\nEXPORTS\n")
set(msvc_def "LIBRARY ${DLL}\nEXPORTS\n")
set(gnu_def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(function IN LISTS functions)
    if(NOT msvc_${function} OR NOT gnu_${function})
        message(FATAL_ERROR "no link name for ${function}")
    endif()
    string(APPEND ld_def "    ${msvc_${function}} = ${gnu_${function}}\n")
    string(APPEND msvc_def "    ${msvc_${function}}\n")
    string(APPEND gnu_def "    ${gnu_${function}} == ${msvc_${function}}\n")
endforeach()
file(WRITE "${OUTPUT_DIR}/exports.def" "${ld_def}")
file(WRITE "${OUTPUT_DIR}/exports-msvc.def" "${msvc_def}")
file(WRITE "${OUTPUT_DIR}/exports-gnu.def" "${gnu_def}")
