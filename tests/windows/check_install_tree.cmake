# SPDX-License-Identifier: MIT
# cmake -DBUILD_DIR=<build tree> -DCONFIG=<its configuration> -DPREFIX=<scratch prefix>
#       -DWINE_RUN=<runner;prefix;run> -DDEBUG_INFO=<ON if the debug files are apart>
#       [-DARTEFACT=<the release zip>] -P check_install_tree.cmake
#
# Installs the build into PREFIX, or unpacks ARTEFACT there, and fails unless the tree
# holds exactly what a host developer gets (under share/doc/, the documents may grow),
# and kelo-query, run from it, answers from the Tabulor.ini beside Tabulor.dll.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../consumer/consumer_steps.cmake")

string(TOLOWER "${CONFIG}" config)
set(expected
    bin/KeloCaptureCardID.dll
    bin/Tabulor.dll
    bin/Tabulor.ini
    bin/kelo-query.exe
    include/KeloCaptureCardID.h
    lib/KeloCaptureCardID.lib
    lib/cmake/KeloCaptureCardID/KeloCaptureCardIDConfig.cmake
    lib/cmake/KeloCaptureCardID/KeloCaptureCardIDConfigVersion.cmake
    lib/cmake/KeloCaptureCardID/KeloCaptureCardIDTargets-${config}.cmake
    lib/cmake/KeloCaptureCardID/KeloCaptureCardIDTargets.cmake
    lib/libKeloCaptureCardID.dll.a
    share/KeloCaptureCardID/devices.ini)
# A plain install has every component, the debug files included; the zip has none.
# With them, each PDB in a symbol store's layout, whose GUID and age below stand as <key>.
if(DEBUG_INFO AND NOT ARTEFACT)
    list(APPEND expected bin/KeloCaptureCardID.dll.debug bin/Tabulor.dll.debug
         bin/kelo-query.exe.debug)
    if(config MATCHES "^(debug|relwithdebinfo)$")
        foreach(name IN ITEMS KeloCaptureCardID Tabulor kelo-query)
            list(APPEND expected ${name}.pdb/<key>/${name}.pdb)
        endforeach()
    endif()
endif()
list(SORT expected)
set(documents share/doc/KeloCaptureCardID/README.md share/doc/KeloCaptureCardID/CHANGELOG.md
              share/doc/KeloCaptureCardID/LICENSE)

set(WORK_DIR "${PREFIX}")
kelo_install_fresh("${PREFIX}")
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
foreach(document IN LISTS documents)
    if(NOT document IN_LIST installed)
        message(SEND_ERROR "not installed: ${document}")
    endif()
endforeach()
list(FILTER installed EXCLUDE REGEX "^share/doc/KeloCaptureCardID/")
list(TRANSFORM installed REPLACE "^([^/]+\\.pdb)/[0-9A-F]+/" "\\1/<key>/")
list(SORT installed)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TABULOR_DEVICE_TABLE
                        ${WINE_RUN} "${PREFIX}/bin/kelo-query.exe"
                        "${KELO_SAMPLE_DEVICE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "GetStreamEngineName +\"Example UVC Stream Engine\"")
    message(FATAL_ERROR "kelo-query from the install tree (status ${status}):\n${output}")
endif()
message(STATUS "install tree complete; kelo-query answers from bin/Tabulor.ini")
