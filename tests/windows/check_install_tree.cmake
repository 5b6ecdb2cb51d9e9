# cmake -DBUILD_DIR=<build tree> -DCONFIG=<its configuration> -DPREFIX=<scratch prefix>
#       -DWINE_RUN=<runner;prefix;run>
#       -P check_install_tree.cmake
#
# Installs the build into PREFIX and fails unless the tree holds exactly what a host
# developer gets, and kelo-query, run from it, answers from the Tabulor.ini beside
# Tabulor.dll.
cmake_minimum_required(VERSION 3.25)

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
    lib/libKeloCaptureCardID.dll.a)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TABULOR_DEVICE_TABLE
                        ${WINE_RUN} "${PREFIX}/bin/kelo-query.exe"
                        "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "GetStreamEngineName +\"Example UVC Stream Engine\"")
    message(FATAL_ERROR "kelo-query from the install tree (status ${status}):\n${output}")
endif()
message(STATUS "install tree complete; kelo-query answers from bin/Tabulor.ini")
