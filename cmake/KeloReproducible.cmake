# SPDX-License-Identifier: MIT
# Byte-identical artefacts from one commit, wherever it is built:
# - KELO_SOURCE_DATE_EPOCH, the time every generated file and archive entry carries: the
#   environment's SOURCE_DATE_EPOCH, else the commit's time (git log -1 --format=%ct),
#   else, with no git, the date of the first release heading of CHANGELOG.md. Taken at
#   configure time; CPack and help2man get it through SOURCE_DATE_EPOCH.
# - no build folder in the binaries: -ffile-prefix-map takes the source folder to . and
#   the build folder to build/ (in __FILE__ and in the debug information); on Windows,
#   nor in the PDBs, whose GUIDs the binaries name.
# - no build folder in the build tree's run paths, which the build ID covers and so the
#   installed binaries carry: they are $ORIGIN-relative (CMAKE_BUILD_RPATH_USE_ORIGIN).
# - no link time in a PE file: --no-insert-timestamp.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(kelo_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    set(kelo_epoch "")
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                        OUTPUT_VARIABLE kelo_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE kelo_git_status ERROR_QUIET)
        if(NOT kelo_git_status EQUAL 0)
            set(kelo_epoch "")
        endif()
    endif()
    if(NOT kelo_epoch)
        file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" kelo_heading
             REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+ - [0-9]+-[0-9]+-[0-9]+$" LIMIT_COUNT 1)
        string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+$" kelo_date "${kelo_heading}")
        execute_process(COMMAND date -u -d "${kelo_date}" +%s OUTPUT_VARIABLE kelo_epoch
                        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
if(NOT kelo_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${kelo_epoch}', not a count of seconds")
endif()
set(KELO_SOURCE_DATE_EPOCH "${kelo_epoch}")

set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's CodeView holds the compiler's command line, and lld's PDB keeps it; the
    # PDB's GUID, which the binary names, is a hash of the PDB. So the compiler sees the
    # two folders only as paths relative to the build folder (relative_paths.sh), the
    # maps below included, and the linker makes no path of the PDB absolute.
    cmake_path(RELATIVE_PATH PROJECT_SOURCE_DIR BASE_DIRECTORY "${PROJECT_BINARY_DIR}"
               OUTPUT_VARIABLE kelo_source_from_build)
    foreach(language C CXX)
        list(APPEND CMAKE_${language}_COMPILER_LAUNCHER
             "${PROJECT_SOURCE_DIR}/windows/toolchain/relative_paths.sh"
             "${PROJECT_SOURCE_DIR}" "${kelo_source_from_build}" "${PROJECT_BINARY_DIR}")
    endforeach()
    add_compile_options(-ffile-compilation-dir=.
                        "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/"
                        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=./")
    add_link_options(LINKER:--Xlink=-pdbsourcepath:.)
elseif(NOT MSVC)
    # GCC tries the last map first, so the build folder, inside the source folder, wins.
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()
if(WIN32 AND NOT MSVC)
    add_link_options(LINKER:--no-insert-timestamp)
endif()
