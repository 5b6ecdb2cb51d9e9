# SPDX-License-Identifier: MIT
# The Debian packages, for a build whose prefix is /usr (GNUInstallDirs then gives
# Debian's multiarch library folder, lib/<triplet>). CPack makes one package of each
# install component (KeloDebianNames.cmake names them), with that component's debian_
# files: its copyright file and changelog.gz, and what only the Debian tree holds.
#
#   libkelocapturecardid1             the library; its shlibs file names the SONAME
#   libkelocapturecardid-dev          header, .so link, CMake package, pkg-config file,
#                                     the documents
#   kelo-query                        the tool, its manual page and bash completion
#   kelocapturecardid-stand-in-store  the stand-in store in the library's own folder,
#                                     the sample table, and /etc/KeloCaptureCardID/
#                                     devices.ini, a conffile
#   kelocapturecardid-dbg             the debug files, under /usr/lib/debug
#   kelocapturecardid                 the 1.1 package's name, now a transitional package
#                                     that brings the others in
#
# Depends comes from dpkg-shlibdeps (for the library, run by cpack_options.cmake) and
# from the packages' own versions. The changelog's date is the first release's in
# CHANGELOG.md. docs/releasing.md explains what lintian still reports.
find_program(KELO_DPKG dpkg REQUIRED)
find_program(KELO_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
execute_process(COMMAND "${KELO_DPKG}" --print-architecture OUTPUT_VARIABLE kelo_debian_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
list(APPEND CPACK_GENERATOR DEB)
# KELO_DEBIAN_PACKAGE_FILES: every package's file; the artefact of kind deb is the
# release's packages (all but the debug package), its paths joined by commas, and
# KELO_DEBIAN_DEBUG_ARTEFACT the debug package.
set(KELO_DEBIAN_PACKAGE_FILES "")
set(kelo_release_debs "")
foreach(component IN LISTS KELO_DEBIAN_COMPONENTS ITEMS former)
    set(package "${KELO_DEBIAN_PACKAGE_${component}}")
    set(package_arch "${kelo_debian_arch}")
    if(component STREQUAL "former")
        set(package_arch all)
    endif()
    set(file "${CPACK_PACKAGE_DIRECTORY}/${package}_${PROJECT_VERSION}_${package_arch}.deb")
    list(APPEND KELO_DEBIAN_PACKAGE_FILES "${file}")
    if(component STREQUAL "debug")
        set(KELO_DEBIAN_DEBUG_ARTEFACT "${file}")
    else()
        list(APPEND kelo_release_debs "${file}")
    endif()
endforeach()
list(JOIN kelo_release_debs "," kelo_release_debs)
list(APPEND KELO_ARTEFACTS "deb|${kelo_release_debs}")

string(TOLOWER "${PROJECT_NAME}" KELO_DEBIAN_SOURCE)
set(CPACK_DEBIAN_PACKAGE_SOURCE "${KELO_DEBIAN_SOURCE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/src"
    "${PROJECT_BINARY_DIR}/stand_in_store")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(kelo_same_version "(= ${PROJECT_VERSION})")
set(kelo_takes_over "${KELO_DEBIAN_FORMER_PACKAGE} (<< ${PROJECT_VERSION})")
set(kelo_about "The KeloCaptureCardID library is what a video-capture host loads to learn
about a capture device, named by its PnP identifier: which stream-engine and
capture filters to use, what kind of device it is, and how much latency a
stream format adds. Its answers come from a separate device-information store,
loaded at run time.")

# kelo_debian_package(<group> SECTION <section> SUMMARY <line> DESCRIPTION <text>
#                     [DEPENDS <...>] [RECOMMENDS <...>] [TAKES_OVER])
# The control fields of one package; TAKES_OVER: it holds files that the 1.1 package did.
function(kelo_debian_package group)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "TAKES_OVER" "SECTION;SUMMARY;DESCRIPTION;DEPENDS;RECOMMENDS"
                          "")
    string(TOUPPER "${group}" upper)
    set(prefix "CPACK_DEBIAN_${upper}")
    set(${prefix}_PACKAGE_NAME "${KELO_DEBIAN_PACKAGE_${group}}" PARENT_SCOPE)
    set(${prefix}_PACKAGE_SECTION "${ARG_SECTION}" PARENT_SCOPE)
    set(${prefix}_DESCRIPTION "${ARG_SUMMARY}\n${ARG_DESCRIPTION}" PARENT_SCOPE)
    set(${prefix}_PACKAGE_DEPENDS "${ARG_DEPENDS}" PARENT_SCOPE)
    if(ARG_RECOMMENDS)
        set(${prefix}_PACKAGE_RECOMMENDS "${ARG_RECOMMENDS}" PARENT_SCOPE)
    endif()
    if(ARG_TAKES_OVER)
        set(${prefix}_PACKAGE_REPLACES "${kelo_takes_over}" PARENT_SCOPE)
        set(${prefix}_PACKAGE_BREAKS "${kelo_takes_over}" PARENT_SCOPE)
    endif()
endfunction()

kelo_debian_package(runtime SECTION libs TAKES_OVER
    SUMMARY "capture-device identification library"
    DESCRIPTION "${kelo_about}\n.\nThis package holds the shared library."
    DEPENDS "${KELO_DEBIAN_PACKAGE_store} ${kelo_same_version}")
kelo_debian_package(development SECTION libdevel TAKES_OVER
    SUMMARY "capture-device identification library - development files"
    DESCRIPTION "${kelo_about}\n.\nThis package holds what a host builds against: the header, the CMake\npackage and the pkg-config file; and the library's documents."
    DEPENDS "${KELO_DEBIAN_PACKAGE_runtime} ${kelo_same_version}")
kelo_debian_package(tool SECTION utils TAKES_OVER
    SUMMARY "asks KeloCaptureCardID every question about a capture device"
    DESCRIPTION "${kelo_about}\n.\nThis package holds kelo-query, which prints every answer the library gives\nfor a device, lists the capture devices connected, and checks device tables."
    DEPENDS "${KELO_DEBIAN_PACKAGE_runtime} ${kelo_same_version}"
    RECOMMENDS "bash-completion")
kelo_debian_package(store SECTION libs TAKES_OVER
    SUMMARY "stand-in device-information store for KeloCaptureCardID"
    DESCRIPTION "${kelo_about}\n.\nThis package holds a stand-in store that answers from a device table, in\nthe library's own folder, and the table it reads,\n/etc/KeloCaptureCardID/devices.ini, which starts as the sample table.")
kelo_debian_package(debug SECTION debug
    SUMMARY "capture-device identification library - debug files"
    DESCRIPTION "${kelo_about}\n.\nThis package holds the debug information of the library, the stand-in\nstore and kelo-query, under /usr/lib/debug."
    DEPENDS "${KELO_DEBIAN_PACKAGE_runtime} ${kelo_same_version}")
kelo_debian_package(former SECTION oldlibs
    SUMMARY "transitional package for KeloCaptureCardID"
    DESCRIPTION "This is a transitional package, which can be removed: up to version 1.1 it\nheld the library, the stand-in store, kelo-query and the development files,\nwhich now come in packages of their own."
    DEPENDS "${KELO_DEBIAN_PACKAGE_runtime} ${kelo_same_version}, ${KELO_DEBIAN_PACKAGE_development} ${kelo_same_version}, ${KELO_DEBIAN_PACKAGE_tool} ${kelo_same_version}")
set(CPACK_DEBIAN_FORMER_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEBUG_PACKAGE_SHLIBDEPS OFF)

# The library's Depends, from dpkg-shlibdeps run by cpack_options.cmake on the built
# library: CPack's own run would also write maintainer scripts that call ldconfig, which
# Debian does by the trigger.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS OFF)

# The control files of each package, written here: the library's shlibs and ldconfig
# trigger; the store's conffile, and its scripts that carry a table edited under 1.1
# over to /etc; the same saving script for the transitional package.
set(kelo_debian_dir "${PROJECT_BINARY_DIR}/packaging/debian")
set(KELO_DEBIAN_TABLE "${CMAKE_INSTALL_FULL_SYSCONFDIR}/${PROJECT_NAME}/devices.ini")
set(KELO_DEBIAN_FORMER_TABLE "${CMAKE_INSTALL_FULL_DATADIR}/${PROJECT_NAME}/devices.ini")
set(KELO_DEBIAN_SHLIBS "lib${PROJECT_NAME} ${PROJECT_VERSION_MAJOR} ${KELO_DEBIAN_PACKAGE_runtime} (>= ${PROJECT_VERSION})")
file(WRITE "${kelo_debian_dir}/runtime/shlibs" "${KELO_DEBIAN_SHLIBS}\n")
file(WRITE "${kelo_debian_dir}/runtime/triggers" "activate-noawait ldconfig\n")
file(WRITE "${kelo_debian_dir}/store/conffiles" "${KELO_DEBIAN_TABLE}\n")
foreach(script store/preinst store/postinst store/postrm former/preinst)
    string(REPLACE "/" "." template "${script}")
    if(script MATCHES "/preinst$")
        set(template "save_former_table.preinst")
    endif()
    configure_file("${KELO_PACKAGING_DIR}/debian/${template}.in" "${kelo_debian_dir}/${script}"
                   @ONLY)
endforeach()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${kelo_debian_dir}/runtime/shlibs"
    "${kelo_debian_dir}/runtime/triggers")
set(CPACK_DEBIAN_STORE_PACKAGE_CONTROL_EXTRA "${kelo_debian_dir}/store/conffiles"
    "${kelo_debian_dir}/store/preinst" "${kelo_debian_dir}/store/postinst"
    "${kelo_debian_dir}/store/postrm")
set(CPACK_DEBIAN_FORMER_PACKAGE_CONTROL_EXTRA "${kelo_debian_dir}/former/preinst")

# Each package's copyright and changelog.gz, in its own documentation folder.
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" kelo_release_heading
     REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+ - [0-9]+-[0-9]+-[0-9]+$" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+$" kelo_release_date "${kelo_release_heading}")
if(NOT kelo_release_date)
    message(FATAL_ERROR "CHANGELOG.md has no release heading '## <version> - <YYYY-MM-DD>'")
endif()
execute_process(COMMAND date -u -R -d "${kelo_release_date}"
                OUTPUT_VARIABLE KELO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file("${KELO_PACKAGING_DIR}/debian/changelog.in" "${kelo_debian_dir}/changelog" @ONLY)
add_custom_command(OUTPUT "${kelo_debian_dir}/changelog.gz"
                   COMMAND gzip -9nkf "${kelo_debian_dir}/changelog"
                   DEPENDS "${kelo_debian_dir}/changelog" VERBATIM)
add_custom_target(kelo_debian_changelog ALL DEPENDS "${kelo_debian_dir}/changelog.gz")
foreach(component IN LISTS KELO_DEBIAN_COMPONENTS ITEMS former)
    set(package "${KELO_DEBIAN_PACKAGE_${component}}")
    install(FILES "${KELO_PACKAGING_DIR}/debian/copyright" "${kelo_debian_dir}/changelog.gz"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}"
            COMPONENT debian_${component} EXCLUDE_FROM_ALL)
endforeach()
