# SPDX-License-Identifier: MIT
# The Debian package, for a build whose prefix is /usr (GNUInstallDirs then gives
# Debian's multiarch library folder, lib/<triplet>).
#
# Its name is the project's in lower case. The control file's Depends comes from
# dpkg-shlibdeps; its shlibs file names the library's SONAME, so that packages built
# against it depend on this version or a later one. The documentation folder gets
# Debian's copyright and changelog.gz; the changelog's date is the first release's in
# CHANGELOG.md. docs/releasing.md explains what lintian still reports.
find_program(KELO_DPKG dpkg REQUIRED)
execute_process(COMMAND "${KELO_DPKG}" --print-architecture OUTPUT_VARIABLE kelo_debian_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
list(APPEND CPACK_GENERATOR DEB)
list(APPEND KELO_ARTEFACTS
     "deb|${CPACK_PACKAGE_DIRECTORY}/${KELO_DEBIAN_PACKAGE_NAME}_${PROJECT_VERSION}_${kelo_debian_arch}.deb")

set(CPACK_DEBIAN_PACKAGE_NAME "${KELO_DEBIAN_PACKAGE_NAME}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A library that a video-capture host loads to learn about a capture device,
named by its PnP identifier: which stream-engine and capture filters to use,
what kind of device it is, and how much latency a stream format adds. Its
answers come from a separate device-information store, loaded at run time.
.
The package holds the library, a stand-in store that answers from a device
table with a sample table, the tool kelo-query, and the header, CMake
package and pkg-config file for building hosts against the library.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/src"
    "${PROJECT_BINARY_DIR}/stand_in_store")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# ldconfig runs on Debian's trigger, once for every package that installed libraries.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${KELO_PACKAGING_DIR}/debian/triggers")

file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" kelo_release_heading
     REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+ - [0-9]+-[0-9]+-[0-9]+$" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+$" kelo_release_date "${kelo_release_heading}")
if(NOT kelo_release_date)
    message(FATAL_ERROR "CHANGELOG.md has no release heading '## <version> - <YYYY-MM-DD>'")
endif()
execute_process(COMMAND date -u -R -d "${kelo_release_date}"
                OUTPUT_VARIABLE KELO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(kelo_debian_dir "${PROJECT_BINARY_DIR}/packaging/debian")
configure_file("${KELO_PACKAGING_DIR}/debian/changelog.in" "${kelo_debian_dir}/changelog" @ONLY)
add_custom_command(OUTPUT "${kelo_debian_dir}/changelog.gz"
                   COMMAND gzip -9nkf "${kelo_debian_dir}/changelog"
                   DEPENDS "${kelo_debian_dir}/changelog" VERBATIM)
add_custom_target(kelo_debian_changelog ALL DEPENDS "${kelo_debian_dir}/changelog.gz")
install(FILES "${KELO_PACKAGING_DIR}/debian/copyright" "${kelo_debian_dir}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
