# SPDX-License-Identifier: MIT
# cmake <consumer_steps.cmake's variables> -DTOOLCHAIN_FILE=<the mingw-w64 toolchain file>
#       -DWINE_RUN=<runner;prefix;run> -P windows_find_package_host.cmake
#
# A host cross-built with mingw-w64 against the installed Windows tree, with
# find_package, and run under wine with the tree's bin/ on its DLL search path: the
# library, the store and the store's Tabulor.ini are found there as installed.
include("${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake")

set(prefix "${WORK_DIR}/prefix")
kelo_install_fresh("${prefix}")
set(host "${WORK_DIR}/host")
# The toolchain keeps package searches inside the mingw sysroot, so a prefix elsewhere
# is named through the package's own directory.
kelo_build_host("${host}" "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}"
                "-DKeloCaptureCardID_DIR=${prefix}/${LIBDIR}/cmake/KeloCaptureCardID")
# Wine maps the machine's / to drive Z:.
kelo_run(output UNSET TABULOR_DEVICE_TABLE ENV "WINEPATH=Z:${prefix}/${BINDIR}"
         COMMAND ${WINE_RUN} "${host}/host.exe")
string(REPLACE "\r\n" "\n" output "${output}")
kelo_expect_sample_answers("${output}" "the mingw-w64 find_package host")
