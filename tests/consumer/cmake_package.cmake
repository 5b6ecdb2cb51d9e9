# SPDX-License-Identifier: MIT
# cmake <consumer_steps.cmake's variables> -DPLATFORM=<CMAKE_SYSTEM_NAME of the build>
#       -P cmake_package.cmake
#
# The installed CMake package, checked by configuring package_check/ against it; for
# the Windows tree, once more as a host that speaks the MSVC ABI would find it.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

set(prefix "${WORK_DIR}/prefix")
kelo_install_fresh("${prefix}")
set(hosts "default")
if(PLATFORM STREQUAL "Windows")
    list(APPEND hosts "msvc")
endif()
foreach(host IN LISTS hosts)
    set(simulate_msvc OFF)
    if(host STREQUAL "msvc")
        set(simulate_msvc ON)
    endif()
    kelo_run(output COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/package_check"
                            -B "${WORK_DIR}/package_check_${host}" -G "${GENERATOR}"
                            "-DPREFIX=${prefix}" "-DVERSION=${VERSION}" "-DPLATFORM=${PLATFORM}"
                            "-DLIBDIR=${LIBDIR}"
                            "-DSIMULATE_MSVC=${simulate_msvc}")
endforeach()
