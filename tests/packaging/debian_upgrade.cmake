# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake -DPACKAGES=<the release's .deb files, joined by commas> -DSAMPLE_TABLE=<data/devices.ini>
#       -DWORK_DIR=<scratch directory> -DLIBDIR=<libdir under /usr> -DVERSION=<version>
#       -P debian_upgrade.cmake
#
# The Debian packages installed with dpkg into a scratch root, over the single package
# that 1.1 shipped, with a table edited there, then removed and purged:
# - the upgrade carries the edited table over to the conffile under /etc, and leaves the
#   sample in /usr/share and none of 1.1's store files in the system library folder;
# - the store package's conffile list holds the table;
# - the library finds the stand-in store in its own folder through its run path, and
#   kelo-query runs from the installed files;
# - `dpkg -r` keeps the edited table, `dpkg -P` removes it.
# The 1.1 package is made here with dpkg-deb, as 1.1.0 laid it out: one package
# `kelocapturecardid` with everything, the library and libTabulor.so in the system
# library folder beside a link Tabulor.ini to /usr/share/KeloCaptureCardID/devices.ini,
# a plain file of the package. Its binaries are stand-ins: only the files' places matter.
include("${CMAKE_CURRENT_LIST_DIR}/../consumer/consumer_steps.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
set(former "${WORK_DIR}/former")
set(table /etc/KeloCaptureCardID/devices.ini)
set(former_table /usr/share/KeloCaptureCardID/devices.ini)
string(REPLACE "," ";" packages "${PACKAGES}")

# The 1.1.0 package.
set(former_files
    usr/bin/kelo-query
    "usr/${LIBDIR}/libKeloCaptureCardID.so.1.1.0"
    "usr/${LIBDIR}/libTabulor.so"
    "usr/${LIBDIR}/cmake/KeloCaptureCardID/KeloCaptureCardIDConfig.cmake"
    "usr/${LIBDIR}/pkgconfig/KeloCaptureCardID.pc"
    usr/include/KeloCaptureCardID.h
    usr/include/KeloDirectShow.h
    usr/share/doc/kelocapturecardid/README.md
    usr/share/man/man1/kelo-query.1.gz
    usr/share/bash-completion/completions/kelo-query)
foreach(file IN LISTS former_files)
    file(WRITE "${former}/${file}" "a stand-in for 1.1.0's ${file}\n")
endforeach()
file(MAKE_DIRECTORY "${former}/usr/share/KeloCaptureCardID")
file(COPY_FILE "${SAMPLE_TABLE}" "${former}${former_table}")
file(CREATE_LINK libKeloCaptureCardID.so.1.1.0 "${former}/usr/${LIBDIR}/libKeloCaptureCardID.so.1"
     SYMBOLIC)
file(CREATE_LINK libKeloCaptureCardID.so.1 "${former}/usr/${LIBDIR}/libKeloCaptureCardID.so"
     SYMBOLIC)
file(CREATE_LINK ../../share/KeloCaptureCardID/devices.ini "${former}/usr/${LIBDIR}/Tabulor.ini"
     SYMBOLIC)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${former}/DEBIAN/control"
     "Package: kelocapturecardid\nVersion: 1.1.0\nArchitecture: ${arch}\n"
     "Maintainer: KeloCaptureCardID developers <kelo-capture-card-id@example.org>\n"
     "Description: Capture-device identification library\n as 1.1.0 laid it out\n")
kelo_run(output COMMAND dpkg-deb --root-owner-group -b "${former}" "${WORK_DIR}/former.deb")

# A root with an empty dpkg database. The maintainer scripts run outside it
# (script-chrootless), with DPKG_ROOT naming it.
file(MAKE_DIRECTORY "${root}/var/lib/dpkg/info" "${root}/var/lib/dpkg/updates"
     "${root}/var/log")
file(TOUCH "${root}/var/lib/dpkg/status")
set(dpkg dpkg "--root=${root}" --force-script-chrootless --force-depends --force-unsafe-io
         --log=${root}/var/log/dpkg.log)

kelo_run(output COMMAND ${dpkg} -i "${WORK_DIR}/former.deb")
set(edit "\n[USB\\VID_F1A0&PID_0101&MI_00]\nStreamEngineName = Edited Under 1.1\n")
file(APPEND "${root}${former_table}" "${edit}")

# The upgrade: the transitional package first, as apt orders it.
list(SORT packages)
set(ordered "")
foreach(package IN LISTS packages)
    if(package MATCHES "/kelocapturecardid_[^/]*$")
        list(PREPEND ordered "${package}")
    else()
        list(APPEND ordered "${package}")
    endif()
endforeach()
kelo_run(output COMMAND ${dpkg} --auto-deconfigure -i ${ordered})

file(READ "${root}${table}" installed)
if(NOT installed MATCHES "Edited Under 1\\.1")
    message(SEND_ERROR "the upgrade lost the table edited under 1.1; ${table} is:\n${installed}")
endif()
file(READ "${SAMPLE_TABLE}" sample)
file(READ "${root}${former_table}" shipped)
if(NOT shipped STREQUAL sample)
    message(SEND_ERROR "${former_table} is not the sample table after the upgrade")
endif()
foreach(gone "usr/${LIBDIR}/Tabulor.ini" "usr/${LIBDIR}/libTabulor.so"
        "usr/${LIBDIR}/libKeloCaptureCardID.so.1.1.0" "${table}.dpkg-former")
    if(EXISTS "${root}/${gone}" OR IS_SYMLINK "${root}/${gone}")
        message(SEND_ERROR "the upgrade left ${gone}")
    endif()
endforeach()
kelo_run(conffiles COMMAND dpkg-query "--root=${root}" -W -f=\${Conffiles}
                           kelocapturecardid-stand-in-store)
if(NOT conffiles MATCHES " ${table} [0-9a-f]+")
    message(SEND_ERROR "the store package's conffiles do not hold ${table}:\n${conffiles}")
endif()
kelo_run(status COMMAND dpkg-query "--root=${root}" -W -f=\${Package}:\${Status}\\n)
if(status MATCHES "[^\n]*: [^\n]*(half|unpacked|config-files)[^\n]*")
    message(SEND_ERROR "a package is not installed whole: ${CMAKE_MATCH_0}")
endif()

# The installed files work where they lie: the library finds the store in its folder.
set(store "${root}/usr/${LIBDIR}/KeloCaptureCardID/libTabulor.so")
foreach(binary "usr/${LIBDIR}/libKeloCaptureCardID.so.1" usr/bin/kelo-query)
    kelo_run(linked UNSET LD_LIBRARY_PATH COMMAND ldd "${root}/${binary}")
    if(NOT linked MATCHES "libTabulor\\.so => ([^ \n]+)")
        message(SEND_ERROR "${binary} does not find libTabulor.so:\n${linked}")
        continue()
    endif()
    cmake_path(SET found NORMALIZE "${CMAKE_MATCH_1}")
    if(NOT found STREQUAL store)
        message(SEND_ERROR "${binary} finds libTabulor.so at ${found}, not ${store}")
    endif()
endforeach()
# The store reads the real /etc, so the scratch root's table is named.
kelo_run(output UNSET LD_LIBRARY_PATH ENV "TABULOR_DEVICE_TABLE=${root}${table}"
         COMMAND "${root}/usr/bin/kelo-query" "USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000")
if(NOT output MATCHES "Edited Under 1\\.1")
    message(SEND_ERROR "the installed kelo-query did not answer from the installed table:\n"
                       "${output}")
endif()
kelo_run(output UNSET LD_LIBRARY_PATH COMMAND "${root}/usr/bin/kelo-query" --version)
if(NOT output MATCHES "${VERSION}")
    message(SEND_ERROR "the installed kelo-query is not version ${VERSION}: ${output}")
endif()

# Removing keeps the edited conffile; purging removes it.
kelo_run(output COMMAND dpkg-query "--root=${root}" -W -f=\${Package}\\n)
string(REPLACE "\n" ";" installed_packages "${output}")
list(FILTER installed_packages INCLUDE REGEX ".")
kelo_run(output COMMAND ${dpkg} -r ${installed_packages})
if(NOT EXISTS "${root}${table}")
    message(SEND_ERROR "dpkg -r removed the edited ${table}")
endif()
kelo_run(output COMMAND ${dpkg} -P ${installed_packages})
if(EXISTS "${root}${table}")
    message(SEND_ERROR "dpkg -P left ${table}")
endif()
