# SPDX-License-Identifier: MIT
# cmake <consumer_steps.cmake's variables> -DPKG_CONFIG=<pkg-config> -DCXX_COMPILER=<compiler>
#       -DCXX_FLAGS=<flags> -DLINKER_FLAGS=<flags> -P pkg_config_host.cmake
#
# A host compiled and linked with `pkg-config --cflags --libs KeloCaptureCardID` alone,
# against a tree installed in one place and then moved to another: the pkg-config file
# must be right wherever the tree lies.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

kelo_install_fresh("${WORK_DIR}/installed")
set(prefix "${WORK_DIR}/moved")
file(RENAME "${WORK_DIR}/installed" "${prefix}")

# Only the moved tree's pkg-config files, none of the machine's.
set(pkg_config_env "PKG_CONFIG_LIBDIR=${prefix}/${LIBDIR}/pkgconfig" "PKG_CONFIG_PATH=")
kelo_run(modversion ENV ${pkg_config_env}
         COMMAND "${PKG_CONFIG}" --modversion KeloCaptureCardID)
string(STRIP "${modversion}" modversion)
if(NOT modversion STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config gives version ${modversion}, the project is ${VERSION}")
endif()
kelo_run(flags ENV ${pkg_config_env}
         COMMAND "${PKG_CONFIG}" --cflags --libs KeloCaptureCardID)
string(STRIP "${flags}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
# The Debian packages' file is for /usr, whose folders the compiler and pkg-config know:
# it names none of them, and the host is built as the system's folders would be searched.
if(ARTEFACT MATCHES "\\.deb$")
    if(NOT flags STREQUAL "-lKeloCaptureCardID")
        message(FATAL_ERROR "the Debian pkg-config file gives '${flags}', not just "
                            "-lKeloCaptureCardID")
    endif()
    list(PREPEND flags "-I${prefix}/${INCLUDEDIR}" "-L${prefix}/${LIBDIR}")
endif()

separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
set(host "${WORK_DIR}/host")
kelo_run(output COMMAND "${CXX_COMPILER}" ${cxx_flags} -Wall -Wextra -Wpedantic -Wconversion
                        -Werror "${CMAKE_CURRENT_LIST_DIR}/host/host.cpp" -o "${host}"
                        ${flags} ${linker_flags})

kelo_run(output ENV "LD_LIBRARY_PATH=${prefix}/${LIBDIR}"
                    "TABULOR_DEVICE_TABLE=${prefix}/${DATADIR}/KeloCaptureCardID/devices.ini"
         COMMAND "${host}")
kelo_expect_sample_answers("${output}" "the pkg-config host")
