# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE_DIR=<project root> -P licence_lines.cmake
#
# Every source file of the tree (code, build scripts, scripts, export lists) starts
# with its licence line, after a "#!" line where there is one; LICENSE is at the root.
if(NOT EXISTS "${SOURCE_DIR}/LICENSE")
    message(FATAL_ERROR "there is no LICENSE at the root of ${SOURCE_DIR}")
endif()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.S" "${SOURCE_DIR}/*.cmake"
     "${SOURCE_DIR}/*CMakeLists.txt" "${SOURCE_DIR}/*.sh" "${SOURCE_DIR}/*.py"
     "${SOURCE_DIR}/*.bash" "${SOURCE_DIR}/*.def" "${SOURCE_DIR}/*.in" "${SOURCE_DIR}/*.map"
     "${SOURCE_DIR}/.ci/run")
set(missing "")
foreach(source IN LISTS sources)
    # Build trees, and files that are data rather than source.
    if(source MATCHES "^(build|out)/|/golden/|^fuzz/corpus/|/debian/changelog\\.in$")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" head LIMIT_COUNT 2)
    list(GET head 0 first)
    if(first MATCHES "^#!")
        list(GET head 1 first)
    endif()
    if(NOT first MATCHES "^(//|#|;|/\\*) SPDX-License-Identifier: MIT( \\*/)?$")
        string(APPEND missing "\n  ${source}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "these files do not start with 'SPDX-License-Identifier: MIT':${missing}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files checked")
