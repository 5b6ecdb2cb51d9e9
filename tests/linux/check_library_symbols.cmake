# SPDX-License-Identifier: MIT
# cmake -DLIBRARY=<.so> -DHEADER=<public header> -DNM=<nm> -DREADELF=<readelf> -P this
# Fails unless the library exports exactly the functions the header declares, imports
# from the store nothing but CTabulor's virtual table, and carries a SONAME.

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/header_exports.cmake")
kelo_header_exports(declared "${HEADER}")
list(LENGTH declared declared_count)
if(declared_count EQUAL 0)
    message(FATAL_ERROR "the header declares no export")
endif()

execute_process(COMMAND "${NM}" -D --defined-only -C "${LIBRARY}"
                OUTPUT_VARIABLE defined COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" defined "${defined}")
set(exported "")
foreach(line IN LISTS defined)
    if(line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^[0-9a-f]+ T ([A-Za-z0-9_]+)\\(")
        message(FATAL_ERROR "exported beside the functions: ${line}")
    endif()
    list(APPEND exported "${CMAKE_MATCH_1}")
endforeach()
list(SORT exported)
if(NOT exported STREQUAL declared)
    message(FATAL_ERROR "exported:\n  ${exported}\ndeclared:\n  ${declared}")
endif()

execute_process(COMMAND "${NM}" -D --undefined-only "${LIBRARY}"
                OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]*CTabulor[^ \n]*" store_imports "${undefined}")
if(NOT store_imports STREQUAL "_ZTV8CTabulor")
    message(FATAL_ERROR "imports from the store: '${store_imports}', not only _ZTV8CTabulor")
endif()

execute_process(COMMAND "${READELF}" -d "${LIBRARY}"
                OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*libKeloCaptureCardID\\.so\\.[0-9]+")
    message(FATAL_ERROR "no SONAME:\n${dynamic}")
endif()
if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libTabulor\\.so\\]")
    message(FATAL_ERROR "does not depend on libTabulor.so:\n${dynamic}")
endif()
message(STATUS "${declared_count} exports, store import _ZTV8CTabulor, SONAME present")
