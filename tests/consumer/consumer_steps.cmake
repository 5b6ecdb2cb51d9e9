# SPDX-License-Identifier: MIT
# What the consumer test scripts share. Each script gets, through -D:
#   BUILD_DIR, CONFIG   the build tree to install, and its configuration
#   WORK_DIR            a directory of the test's own, emptied first
#   VERSION             the project's version
#   BINDIR, LIBDIR, INCLUDEDIR, DATADIR, DOCDIR, MANDIR   the install layout, relative
#                       to a prefix
#   GENERATOR, MAKE_PROGRAM   what builds a CMake project here
#   ARTEFACT            optional: a release artefact (.zip, .tar.gz, or .deb files
#                       joined by commas) to unpack in place of installing the build tree

# The device of the sample table that the installed kelo-query asks about, and what the
# host (tests/consumer/host/host.cpp, which names a device of its own) must answer.
set(KELO_SAMPLE_DEVICE "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000")
set(KELO_SAMPLE_ANSWERS
    "GetStreamEngineName: Example UVC Stream Engine\nGetDeviceLatency MJPG 1280x720: 500000\n")

# Empties WORK_DIR and installs the build tree into <prefix>, or unpacks ARTEFACT there.
function(kelo_install_fresh prefix)
    file(REMOVE_RECURSE "${WORK_DIR}")
    if(ARTEFACT)
        kelo_unpack("${ARTEFACT}" "${prefix}")
        return()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                            --config "${CONFIG}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# kelo_unpack(<artefact> <prefix>)
# Unpacks a release artefact so that <prefix> is its installed tree: a zip or .tar.gz
# holds the tree itself; Debian packages (their paths joined by commas), extracted
# together with dpkg-deb, hold it under usr/.
# kelo_binaries(<out> <tree> [PE])
# The binaries under <tree>, relative to it, found by their first bytes: ELF, and with
# PE, Windows images too. Links are left out: they name a binary listed already.
function(kelo_binaries out tree)
    cmake_parse_arguments(PARSE_ARGV 2 arg "PE" "" "")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
    set(binaries "")
    foreach(file IN LISTS files)
        if(IS_SYMLINK "${tree}/${file}")
            continue()
        endif()
        file(READ "${tree}/${file}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46" OR (arg_PE AND magic MATCHES "^4d5a"))
            list(APPEND binaries "${file}")
        endif()
    endforeach()
    set(${out} "${binaries}" PARENT_SCOPE)
endfunction()

function(kelo_unpack artefact prefix)
    string(REPLACE "," ";" artefacts "${artefact}")
    foreach(file IN LISTS artefacts)
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "no ${file}; the package step makes it")
        endif()
    endforeach()
    set(unpacked "${prefix}.unpacked")
    file(REMOVE_RECURSE "${unpacked}")
    file(MAKE_DIRECTORY "${unpacked}")
    if(artefact MATCHES "\\.deb$")
        foreach(file IN LISTS artefacts)
            execute_process(COMMAND dpkg-deb -x "${file}" "${unpacked}"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        set(tree "${unpacked}/usr")
    else()
        file(ARCHIVE_EXTRACT INPUT "${artefact}" DESTINATION "${unpacked}")
        set(tree "${unpacked}")
    endif()
    cmake_path(GET prefix PARENT_PATH parent)
    file(MAKE_DIRECTORY "${parent}")
    file(RENAME "${tree}" "${prefix}")
    file(REMOVE_RECURSE "${unpacked}")
endfunction()

# kelo_run(<output variable> [UNSET <name>...] [ENV <name=value>...] COMMAND <command>...)
# Runs the command with every variable in UNSET removed from the environment and ENV
# added, and fails the test unless it exits 0. Its standard output goes into the variable.
function(kelo_run out)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "UNSET;ENV;COMMAND")
    set(environment "")
    foreach(name IN LISTS ARG_UNSET)
        list(APPEND environment "--unset=${name}")
    endforeach()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} ${ARG_ENV} ${ARG_COMMAND}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        list(JOIN ARG_COMMAND " " shown)
        message(FATAL_ERROR "${shown}\nexited with ${result}:\n${output}${errors}")
    endif()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# kelo_build_host(<build directory> <configure options>...)
# Configures host/ with find_package, outside the source tree, and builds it.
function(kelo_build_host directory)
    kelo_run(output COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/host"
                            -B "${directory}" -G "${GENERATOR}"
                            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
                            -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF ${ARGN})
    kelo_run(output COMMAND "${CMAKE_COMMAND}" --build "${directory}")
endfunction()

# kelo_table_environment(<output variable> <prefix>)
# What a host run from the tree at <prefix> needs in its environment to answer from the
# sample table: nothing, where Tabulor.ini lies beside the store; for the Debian
# packages' tree, whose store reads /etc/KeloCaptureCardID/devices.ini of the machine,
# TABULOR_DEVICE_TABLE naming the sample table in the tree.
function(kelo_table_environment out prefix)
    set(${out} "" PARENT_SCOPE)
    if(ARTEFACT MATCHES "\\.deb$")
        set(${out} "TABULOR_DEVICE_TABLE=${prefix}/${DATADIR}/KeloCaptureCardID/devices.ini"
            PARENT_SCOPE)
    endif()
endfunction()

# Fails the test unless <output> is what a host must answer from the sample table.
function(kelo_expect_sample_answers output what)
    if(NOT output STREQUAL KELO_SAMPLE_ANSWERS)
        message(FATAL_ERROR "${what} answered:\n${output}\ninstead of:\n${KELO_SAMPLE_ANSWERS}")
    endif()
endfunction()
