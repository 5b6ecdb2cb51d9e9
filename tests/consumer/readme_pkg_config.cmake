# SPDX-License-Identifier: MIT
# cmake <consumer_steps.cmake's variables> -DREADME=<README.md> -DARTEFACT=<the tarball>
#       -DHOST_SOURCE=<host.cpp> -P readme_pkg_config.cmake
#
# The README's pkg-config recipe for the tarball, run as written (with /opt/kelo moved
# into the test's folder): it names this release's tarball, unpacks it, and builds a
# host that then answers from the sample table with nothing set.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(READ "${README}" readme)
if(NOT readme MATCHES "```sh\n([^`]*tar -xzf[^`]*pkg-config --cflags[^`]*)```")
    message(FATAL_ERROR "${README} has no sh block that unpacks the tarball and uses pkg-config")
endif()
set(recipe "${CMAKE_MATCH_1}")
cmake_path(GET ARTEFACT FILENAME tarball)
string(FIND "${recipe}" " ${tarball} " at)
if(at EQUAL -1)
    message(FATAL_ERROR "the README's recipe does not name this release's tarball, "
                        "${tarball}:\n${recipe}")
endif()
string(REPLACE " ${tarball} " " ${ARTEFACT} " recipe "${recipe}")
string(REPLACE "/opt/kelo" "${WORK_DIR}/opt/kelo" recipe "${recipe}")
string(REPLACE " host.cpp " " ${HOST_SOURCE} " recipe "${recipe}")
message(STATUS "running:\n${recipe}")
file(WRITE "${WORK_DIR}/recipe.sh" "set -eu\ncd '${WORK_DIR}'\n${recipe}")
# Only the tarball's pkg-config file, none of the machine's.
kelo_run(output ENV PKG_CONFIG_LIBDIR= COMMAND bash "${WORK_DIR}/recipe.sh")
kelo_run(output UNSET TABULOR_DEVICE_TABLE LD_LIBRARY_PATH COMMAND "${WORK_DIR}/host")
kelo_expect_sample_answers("${output}" "the README's pkg-config host")
