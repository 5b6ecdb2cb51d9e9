# SPDX-License-Identifier: MIT
# cmake -DARTEFACT=<the release zip> -DWORK_DIR=<scratch directory> -DHOST_OBJECT=<host .obj>
#       -DSTORE=<an MSVC-built Tabulor.dll> -DLINK=<lld-link command> -DLIBRARIES=<more .lib>
#       -DWINE_RUN=<runner;prefix;run> -P msvc_host_from_zip.cmake
#
# The MSVC-ABI host, linked as an MSVC project would link it from the unpacked zip: with
# lib/KeloCaptureCardID.lib, and run under wine with bin/KeloCaptureCardID.dll beside it.
# It passes when the host exits with status 0.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../consumer/consumer_steps.cmake")

set(prefix "${WORK_DIR}/prefix")
kelo_install_fresh("${prefix}")
set(host "${WORK_DIR}/host")
file(MAKE_DIRECTORY "${host}")
cmake_path(GET HOST_OBJECT STEM name)
kelo_run(output COMMAND ${LINK} /subsystem:console /entry:HostEntry "/out:${host}/${name}.exe"
                        "${HOST_OBJECT}" "${prefix}/lib/KeloCaptureCardID.lib" ${LIBRARIES})
file(COPY "${prefix}/bin/KeloCaptureCardID.dll" "${STORE}" DESTINATION "${host}")
kelo_run(output COMMAND ${WINE_RUN} "${host}/${name}.exe")
