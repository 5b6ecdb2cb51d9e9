# SPDX-License-Identifier: MIT
# cmake <consumer_steps.cmake's variables> -DCXX_COMPILER=<compiler> -DCXX_FLAGS=<flags>
#       -DLINKER_FLAGS=<flags> -P find_package_host.cmake
#
# A host built outside the source tree against the installed tree, with find_package,
# and run with nothing set: it must answer from the sample table.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

set(prefix "${WORK_DIR}/prefix")
kelo_install_fresh("${prefix}")
set(host "${WORK_DIR}/host")
kelo_build_host("${host}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" "-DCMAKE_PREFIX_PATH=${prefix}")
kelo_table_environment(table_environment "${prefix}")
kelo_run(output UNSET TABULOR_DEVICE_TABLE LD_LIBRARY_PATH ENV ${table_environment}
         COMMAND "${host}/host")
kelo_expect_sample_answers("${output}" "the find_package host")
