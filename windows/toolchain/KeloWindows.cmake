# SPDX-License-Identifier: MIT
# The Windows build's own steps: resources, export tables, import libraries, DLLs
# beside the executables that load them, and tests run under wine.
enable_language(RC)

set(KELO_WINDOWS_DIR "${CMAKE_CURRENT_LIST_DIR}")

# The LLVM tools that speak the Microsoft ABI, for the MSVC import library and the
# MSVC-ABI test host.
find_program(KELO_CLANG NAMES clang clang-14 REQUIRED)
find_program(KELO_LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
find_program(KELO_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
find_program(KELO_LLVM_NM NAMES llvm-nm llvm-nm-14 REQUIRED)
find_program(KELO_LLVM_READOBJ NAMES llvm-readobj llvm-readobj-14 REQUIRED)
# The PDBs' own tools, for their tests.
find_program(KELO_LLVM_PDBUTIL NAMES llvm-pdbutil llvm-pdbutil-14 REQUIRED)
find_program(KELO_LLVM_SYMBOLIZER NAMES llvm-symbolizer llvm-symbolizer-14 REQUIRED)
if(NOT CMAKE_DLLTOOL)
    message(FATAL_ERROR "no GNU dlltool; use windows/toolchain/mingw-w64-x86_64.cmake")
endif()

# The target's C++ compiler as one command, for the steps that compile outside a target
# (a list, passed on whole with $<SEMICOLON>).
set(kelo_mingw_cxx "${CMAKE_CXX_COMPILER}")
if(CMAKE_CXX_COMPILER_TARGET)
    list(APPEND kelo_mingw_cxx "--target=${CMAKE_CXX_COMPILER_TARGET}")
endif()
if(CMAKE_SYSROOT)
    list(APPEND kelo_mingw_cxx "--sysroot=${CMAKE_SYSROOT}")
endif()
separate_arguments(kelo_cxx_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
list(APPEND kelo_mingw_cxx ${kelo_cxx_flags})
list(JOIN kelo_mingw_cxx "$<SEMICOLON>" KELO_MINGW_CXX)

# kelo_windows_binary(<target>)
# What every executable and DLL of the project links on Windows, called by each helper
# that makes one: in a hardened build, the stack protector's guard and failure
# (windows/stack_protector/), which its protected functions check.
function(kelo_windows_binary target)
    if(KELO_HARDENING)
        target_link_libraries(${target} PRIVATE kelo_stack_protector)
    endif()
endfunction()

# kelo_version_info(<target> <description>)
# A VERSIONINFO resource: file and product version from the project's version.
function(kelo_version_info target description)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(KELO_RC_FILE_TYPE VFT_APP)
    else()
        set(KELO_RC_FILE_TYPE VFT_DLL)
    endif()
    set(KELO_RC_DESCRIPTION "${description}")
    set(KELO_RC_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    configure_file("${KELO_WINDOWS_DIR}/version.rc.in" "${rc}.in" @ONLY)
    file(GENERATE OUTPUT "${rc}" INPUT "${rc}.in")
    target_sources(${target} PRIVATE "${rc}")
endfunction()

# kelo_gnu_import_library(<target> DEF <def> OUTPUT <library>)
# An import library made by GNU dlltool from a module-definition file, as <target>,
# an INTERFACE target that links it by its full path (under -static, -l does not
# find a .dll.a).
function(kelo_gnu_import_library target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "DEF;OUTPUT" "")
    # dlltool names the library's members and symbols for the path it is given, and
    # they reach the binaries that link it: the bare file name, run where it lies.
    cmake_path(GET ARG_OUTPUT PARENT_PATH directory)
    cmake_path(GET ARG_OUTPUT FILENAME name)
    add_custom_command(OUTPUT "${ARG_OUTPUT}"
                       COMMAND "${CMAKE_DLLTOOL}" -d "${ARG_DEF}" -l "${name}"
                       WORKING_DIRECTORY "${directory}"
                       DEPENDS "${ARG_DEF}" VERBATIM)
    add_custom_target(${target}_file DEPENDS "${ARG_OUTPUT}")
    add_library(${target} INTERFACE)
    add_dependencies(${target} ${target}_file)
    target_link_libraries(${target} INTERFACE "${ARG_OUTPUT}")
endfunction()

# kelo_decorated_exports(<target> HEADER <header>)
# <target>'s export table holds exactly the Microsoft x64 decorated names of the
# functions that <header> declares, each mapped to the edge of the function that
# implements it (windows/msvc_eh/export_edge.h), which <target> gets too.
# Also makes the two import libraries: KeloCaptureCardID.lib for MSVC hosts (beside
# the DLL), and in place of the one ld writes, lib<target>.dll.a for mingw hosts,
# which maps GCC's names to the decorated ones.
function(kelo_decorated_exports target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "HEADER" "")
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_exports")
    file(MAKE_DIRECTORY "${dir}")
    set(defs "${dir}/exports.def" "${dir}/exports-msvc.def" "${dir}/exports-gnu.def")
    add_custom_command(
        OUTPUT ${defs} "${dir}/export_edges.cpp"
        COMMAND "${CMAKE_COMMAND}" "-DHEADER=${ARG_HEADER}" "-DMINGW_CXX=${KELO_MINGW_CXX}"
                "-DMINGW_NM=${CMAKE_NM}" "-DCLANG=${KELO_CLANG}" "-DLLVM_NM=${KELO_LLVM_NM}"
                "-DDLL=$<TARGET_FILE_NAME:${target}>" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
                "-DOUTPUT_DIR=${dir}" -P "${KELO_WINDOWS_DIR}/export_table.cmake"
        DEPENDS "${ARG_HEADER}" "${KELO_WINDOWS_DIR}/export_table.cmake"
                "${PROJECT_SOURCE_DIR}/cmake/header_exports.cmake"
                "${PROJECT_SOURCE_DIR}/windows/msvc_eh/export_edge.h"
        COMMENT "Deriving ${target}'s export table from ${ARG_HEADER}" VERBATIM)
    target_sources(${target} PRIVATE "${dir}/exports.def" "${dir}/export_edges.cpp")
    target_link_libraries(${target} PRIVATE kelo_msvc_eh)

    set(msvc_lib "${CMAKE_CURRENT_BINARY_DIR}/${target}.lib")
    add_custom_command(TARGET ${target} POST_BUILD
                       # As in kelo_gnu_import_library: the bare file name.
                       COMMAND "${CMAKE_COMMAND}" -E chdir "$<TARGET_LINKER_FILE_DIR:${target}>"
                               "${CMAKE_DLLTOOL}" -d "${dir}/exports-gnu.def"
                               -l "$<TARGET_LINKER_FILE_NAME:${target}>"
                       # llvm-dlltool 14 mishandles '=' renaming; this list has none.
                       COMMAND "${KELO_LLVM_DLLTOOL}" -m i386:x86-64 -d "${dir}/exports-msvc.def"
                               -l "${msvc_lib}"
                       BYPRODUCTS "${msvc_lib}"
                       VERBATIM)
    set_property(TARGET ${target} PROPERTY KELO_MSVC_IMPORT_LIBRARY "${msvc_lib}")
endfunction()

# kelo_runtime_beside(<executable> [<shared library target>...])
# Copies the DLLs that <executable> links, and the named ones, into its directory,
# where Windows looks first.
function(kelo_runtime_beside executable)
    set(dlls "$<TARGET_RUNTIME_DLLS:${executable}>")
    foreach(library IN LISTS ARGN)
        list(APPEND dlls "$<TARGET_FILE:${library}>")
        add_dependencies(${executable} ${library})
    endforeach()
    add_custom_command(TARGET ${executable} POST_BUILD
                       COMMAND "${CMAKE_COMMAND}" -E
                               "$<IF:$<BOOL:${dlls}>,copy_if_different;${dlls};$<TARGET_FILE_DIR:${executable}>,true>"
                       COMMAND_EXPAND_LISTS VERBATIM)
endfunction()

# The wine runner for commands that are not targets (CMake puts the emulator only
# before targets).
set(KELO_WINE_RUN "${KELO_WINDOWS_DIR}/wine-run.sh" "${KELO_WINE_PREFIX}" run)

# kelo_wine_tests()
# At the end of the current directory, gives each of its tests a timeout and the
# running wineserver of kelo_wine_fixture(). Call it in every directory that adds tests.
function(kelo_wine_tests)
    get_property(deferred DIRECTORY PROPERTY KELO_WINE_TESTS)
    if(NOT deferred)
        set_property(DIRECTORY PROPERTY KELO_WINE_TESTS ON)
        cmake_language(DEFER CALL kelo_wine_tests_now)
    endif()
endfunction()

function(kelo_wine_tests_now)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            set_tests_properties(${test} PROPERTIES TIMEOUT 120)
        endif()
        get_test_property(${test} FIXTURES_SETUP setup)
        get_test_property(${test} FIXTURES_CLEANUP cleanup)
        if(NOT setup AND NOT cleanup)
            set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
        endif()
    endforeach()
endfunction()

# One wineserver for the whole test run, started before the first test that needs it
# and stopped after the last, as ctest fixtures.
function(kelo_wine_fixture)
    set(runner "${KELO_WINDOWS_DIR}/wine-run.sh" "${KELO_WINE_PREFIX}")
    add_test(NAME wine_server_start COMMAND ${runner} start)
    add_test(NAME wine_server_stop COMMAND ${runner} stop)
    # The first start sets the prefix up, which takes seconds.
    set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
endfunction()
