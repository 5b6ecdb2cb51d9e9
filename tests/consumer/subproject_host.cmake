# SPDX-License-Identifier: MIT
# cmake <consumer_steps.cmake's variables> -DSOURCE_DIR=<the project's source folder>
#       -DWAY=<FetchContent or add_subdirectory> -DCXX_COMPILER=<compiler>
#       -DCXX_FLAGS=<flags> -DLINKER_FLAGS=<flags> -P subproject_host.cmake
#
# A parent project that takes the library in as a subproject gets
# KeloCaptureCardID::KeloCaptureCardID, and its host answers from the sample table; it
# gets none of our tests, tools, benchmarks or fuzzers, and none of our warning flags.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(build "${WORK_DIR}/build")
kelo_run(output COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/parent" -B "${build}"
                        -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
                        "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DKELO_SOURCE_DIR=${SOURCE_DIR}"
                        "-DKELO_WAY=${WAY}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
                        "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
                        "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}")
kelo_run(output COMMAND "${CMAKE_COMMAND}" --build "${build}")

# Everything the parent builds: the library, its store and what they are made of.
kelo_run(targets COMMAND "${MAKE_PROGRAM}" -C "${build}" -t targets all)
foreach(unwanted kelo-query _test: _fuzzer kelo_bench)
    if(targets MATCHES "[^\n]*${unwanted}[^\n]*")
        message(SEND_ERROR "the parent builds ${CMAKE_MATCH_0}")
    endif()
endforeach()
kelo_run(tests COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -N)
if(NOT tests MATCHES "Total Tests: 0")
    message(SEND_ERROR "the parent has tests of ours:\n${tests}")
endif()
file(READ "${build}/compile_commands.json" commands)
foreach(flag -Werror -Wconversion -Wshadow)
    if(commands MATCHES "[^\n]*${flag}[^\n]*")
        message(SEND_ERROR "the parent compiles with our ${flag}:\n${CMAKE_MATCH_0}")
    endif()
endforeach()

kelo_run(output UNSET TABULOR_DEVICE_TABLE LD_LIBRARY_PATH COMMAND "${build}/host")
kelo_expect_sample_answers("${output}" "the ${WAY} parent's host")
