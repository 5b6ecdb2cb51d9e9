# cmake <consumer_steps.cmake's variables> -DGENERATOR=<generator> -P cmake_package.cmake
#
# The installed CMake package, checked by configuring package_check/ against it.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

set(prefix "${WORK_DIR}/prefix")
kelo_install_fresh("${prefix}")
kelo_run(output COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/package_check"
                        -B "${WORK_DIR}/package_check" -G "${GENERATOR}"
                        "-DPREFIX=${prefix}" "-DVERSION=${VERSION}")
