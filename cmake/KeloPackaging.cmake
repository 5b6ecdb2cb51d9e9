# SPDX-License-Identifier: MIT
# The release artefacts, made by CPack (`cpack`, or the package step of the release
# workflows) in <build>/packages/ from what the install() rules put in a prefix: a file
# that any install() rule of a release component installs is in them, and the debug
# files (the install component "debug") are apart. SHA256SUMS beside them lists them all.
#
#   Windows: KeloCaptureCardID-<version>-win64.zip and KeloCaptureCardID-<version>-win64-debug.zip
#   Linux:   KeloCaptureCardID-<version>-linux-<arch>.tar.gz and its -debug.tar.gz, and,
#            when the prefix is /usr, the Debian packages <package>_<version>_<arch>.deb
#            (KeloDebianPackage.cmake)
#
# Sets KELO_ARTEFACTS, a list of <kind>|<path> with kind zip, tar.gz or deb (for the
# Debian packages, the library's package stands for them all), and KELO_DEBUG_ARTEFACT,
# the debug archive. The CPack configuration itself is written at the end of the top
# directory, once every install() rule is known.
set(KELO_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}/packaging")
set(KELO_PACKAGE_CONTACT "KeloCaptureCardID developers <kelo-capture-card-id@example.org>"
    CACHE STRING "Maintainer of the packages: a name and an e-mail address")

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "KeloCaptureCardID developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${KELO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/packaging/cpack_options.cmake")
set(CPACK_STRIP_FILES OFF)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win64")
    set(KELO_ARTEFACTS "zip|${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
    set(KELO_DEBUG_ARTEFACT "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}-debug.zip")
    # Every binary in the zips is made ready for an Authenticode signature, and signed
    # when the environment names a certificate and key (docs/releasing.md).
    find_program(KELO_OSSLSIGNCODE osslsigncode)
    set(KELO_ARCHIVE_PRE_BUILD_SCRIPTS "${KELO_PACKAGING_DIR}/sign_windows_binaries.cmake")
else()
    set(CPACK_GENERATOR TGZ)
    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" kelo_processor)
    set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-linux-${kelo_processor}")
    set(KELO_ARCHIVE_PRE_BUILD_SCRIPTS "")
    set(KELO_ARTEFACTS "tar.gz|${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.tar.gz")
    set(KELO_DEBUG_ARTEFACT "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}-debug.tar.gz")
    if(KELO_DEBIAN_LAYOUT)
        include(KeloDebianPackage)
    endif()
endif()
# One archive for everything but the debug files, one for those.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_RELEASE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}")
set(CPACK_ARCHIVE_DEBUG_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-debug")

# The archives hold every component but the Debian packages' own (debian_*).
function(kelo_write_cpack_configuration)
    include(CPackComponent)
    get_cmake_property(components COMPONENTS)
    list(FILTER components EXCLUDE REGEX "^debian_")
    cpack_add_component_group(release)
    cpack_add_component_group(debug)
    foreach(component IN LISTS components)
        if(component STREQUAL "debug")
            cpack_add_component(${component} GROUP debug)
        else()
            cpack_add_component(${component} GROUP release)
        endif()
    endforeach()
    set(KELO_ARCHIVE_COMPONENTS "${components}")
    configure_file("${KELO_PACKAGING_DIR}/cpack_options.cmake.in"
                   "${CPACK_PROJECT_CONFIG_FILE}.in" @ONLY)
    file(GENERATE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" INPUT "${CPACK_PROJECT_CONFIG_FILE}.in")
    include(CPack)
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL kelo_write_cpack_configuration)
