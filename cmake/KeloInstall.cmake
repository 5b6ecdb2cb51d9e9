# SPDX-License-Identifier: MIT
# What `cmake --install` puts in a prefix, and how a host finds it there. Every version
# in it is the project's. Each file is in an install component, which the packages are
# made of (KeloPackaging.cmake):
#   runtime       the library
#   development   what a host builds against: the header, the .so link, the CMake package
#   tool          kelo-query, its manual page and its bash completion
#   store         the stand-in store and the sample table
#   relocatable   what only a tree that may lie anywhere holds: Tabulor.ini beside the
#                 store, the pkg-config file that finds its prefix from where it lies,
#                 LICENSE, and the documents under the project's name
#   debug         the debug files, in .debug/ beside the binaries
# and, for the Debian packages only (EXCLUDE_FROM_ALL, so no plain install has them),
# debian_<component>: the table under /etc, the pkg-config file of /usr, each package's
# copyright and changelog.gz, and the debug files under /usr/lib/debug.
#
# Linux, in GNUInstallDirs' folders:
#   <bindir>/kelo-query
#   <libdir>/libKeloCaptureCardID.so.<version>, .so.<major> and .so
#   <libdir>/KeloCaptureCardID/libTabulor.so   the stand-in store, in a folder of the
#                              project's own, so that it claims no system-wide name
#   <libdir>/KeloCaptureCardID/Tabulor.ini     a relative link to the sample table
#   <sysconfdir>/KeloCaptureCardID/devices.ini the table of the Debian package (a conffile)
#   <includedir>/KeloCaptureCardID.h, and KeloDirectShow.h that it includes
#   <libdir>/cmake/KeloCaptureCardID/          the CMake package
#   <libdir>/pkgconfig/KeloCaptureCardID.pc
#   <datadir>/KeloCaptureCardID/devices.ini    the sample device table
#   <docdir>/README.md, CHANGELOG.md, LICENSE, and <docdir>/docs/ with the documents
#                              README links
#   <mandir>/man1/kelo-query.1                 made from kelo-query --help
#   <datadir>/bash-completion/completions/kelo-query
# Installed binaries find the libraries beside or below them through $ORIGIN-relative
# run paths (DT_RUNPATH, so LD_LIBRARY_PATH can still put another libTabulor.so first):
# the library finds the store in KeloCaptureCardID/ beside itself.
#
# Windows:
#   bin/KeloCaptureCardID.dll, Tabulor.dll, Tabulor.ini (the sample table), kelo-query.exe
#   include/KeloCaptureCardID.h
#   lib/KeloCaptureCardID.lib (MSVC hosts), lib/libKeloCaptureCardID.dll.a (mingw-w64 hosts)
#   lib/cmake/KeloCaptureCardID/               the CMake package
#   share/KeloCaptureCardID/devices.ini        the sample device table
#   share/doc/KeloCaptureCardID/               README.md, CHANGELOG.md, LICENSE and docs/
# Hosts link nothing of the store's, so Tabulor.dll comes without an import library.
#
# With KELO_SEPARATE_DEBUG_INFO, the binaries are stripped and their debug files
# installed apart (KeloDebugInfo.cmake).
include(CMakePackageConfigHelpers)
if(KELO_DEBIAN_LAYOUT)
    set(KELO_DEBIAN_DEBUG_DIR "/usr/lib/debug")
endif()
include(KeloDebugInfo)

set(KELO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/${PROJECT_NAME}")
set(KELO_INSTALL_TABLEDIR "${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}")
set(KELO_INSTALL_STOREDIR "${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME}")
set(KELO_INSTALL_DIR "${CMAKE_CURRENT_LIST_DIR}/install")

target_include_directories(KeloCaptureCardID PUBLIC
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")

# The library, the store, the header and the tool.
install(TARGETS KeloCaptureCardID
        EXPORT KeloCaptureCardIDTargets
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime
                NAMELINK_COMPONENT development
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development)
if(WIN32)
    kelo_install_debug_info(KeloCaptureCardID DESTINATION "${CMAKE_INSTALL_BINDIR}"
                            COMPONENT runtime)
else()
    kelo_install_debug_info(KeloCaptureCardID DESTINATION "${CMAKE_INSTALL_LIBDIR}"
                            COMPONENT runtime)
endif()
set(kelo_public_headers "${PROJECT_SOURCE_DIR}/include/KeloCaptureCardID.h")
if(WIN32)
    get_target_property(kelo_msvc_import_library KeloCaptureCardID KELO_MSVC_IMPORT_LIBRARY)
    install(FILES "${kelo_msvc_import_library}" DESTINATION "${CMAKE_INSTALL_LIBDIR}"
            COMPONENT development)
    # The DLL alone: install(TARGETS) would want its import library somewhere.
    install(PROGRAMS "$<TARGET_FILE:Tabulor>" DESTINATION "${CMAKE_INSTALL_BINDIR}"
            COMPONENT store)
    kelo_install_debug_info(Tabulor DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT store)
else()
    # The store in the project's folder beside the library; the library below the tool,
    # which names the store too.
    set_target_properties(KeloCaptureCardID PROPERTIES INSTALL_RPATH "$ORIGIN/${PROJECT_NAME}")
    file(RELATIVE_PATH kelo_bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}"
         "${CMAKE_INSTALL_FULL_LIBDIR}")
    if(TARGET kelo-query)
        set_target_properties(kelo-query PROPERTIES INSTALL_RPATH
            "$ORIGIN/${kelo_bin_to_lib}:$ORIGIN/${kelo_bin_to_lib}/${PROJECT_NAME}")
    endif()
    install(TARGETS Tabulor EXPORT KeloCaptureCardIDTargets
            LIBRARY DESTINATION "${KELO_INSTALL_STOREDIR}" COMPONENT store)
    kelo_install_debug_info(Tabulor DESTINATION "${KELO_INSTALL_STOREDIR}" COMPONENT store)
    # The library needs libTabulor.so itself. Its link reaches the store only through
    # the store binding's static library, which the export does not follow; named here,
    # the store is among the imported library's link dependencies, and a host's linker
    # is pointed at it.
    target_link_libraries(KeloCaptureCardID PRIVATE Tabulor)
    list(APPEND kelo_public_headers "${PROJECT_SOURCE_DIR}/include/KeloDirectShow.h")
endif()
install(FILES ${kelo_public_headers} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        COMPONENT development)
if(TARGET kelo-query)
    install(TARGETS kelo-query RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tool)
    kelo_install_debug_info(kelo-query DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT tool)
endif()

# The sample device table. A relocatable tree holds it as Tabulor.ini beside the store
# as well, where the stand-in looks before the install's own table; the Debian package
# holds it as that table, a conffile under /etc.
install(FILES "${PROJECT_SOURCE_DIR}/data/devices.ini" DESTINATION "${KELO_INSTALL_TABLEDIR}"
        COMPONENT store)
if(WIN32)
    install(FILES "${PROJECT_SOURCE_DIR}/data/devices.ini" DESTINATION "${CMAKE_INSTALL_BINDIR}"
            COMPONENT store RENAME Tabulor.ini)
else()
    # install(FILES) keeps a link a link, so the one made here lands as it is.
    file(RELATIVE_PATH kelo_store_to_table "${CMAKE_INSTALL_FULL_LIBDIR}/${PROJECT_NAME}"
         "${CMAKE_INSTALL_FULL_DATADIR}/${PROJECT_NAME}/devices.ini")
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/install")
    file(CREATE_LINK "${kelo_store_to_table}" "${PROJECT_BINARY_DIR}/install/Tabulor.ini" SYMBOLIC)
    install(FILES "${PROJECT_BINARY_DIR}/install/Tabulor.ini" DESTINATION "${KELO_INSTALL_STOREDIR}"
            COMPONENT relocatable)
    install(FILES "${PROJECT_SOURCE_DIR}/data/devices.ini"
            DESTINATION "${CMAKE_INSTALL_FULL_SYSCONFDIR}/${PROJECT_NAME}"
            COMPONENT debian_store EXCLUDE_FROM_ALL)
endif()

# The documents, with docs/ beside README.md as in the source tree, so that its links
# hold: in the project's folder with LICENSE; in a Debian package's (with its copyright
# file in place of LICENSE) for the Debian packages.
function(kelo_install_documents component destination)
    install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
            DESTINATION "${destination}" COMPONENT ${component} ${ARGN})
    install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs" DESTINATION "${destination}"
            COMPONENT ${component} ${ARGN} FILES_MATCHING PATTERN "*.md")
endfunction()
kelo_install_documents(relocatable "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}"
        COMPONENT relocatable)
if(KELO_DEBIAN_LAYOUT)
    kelo_install_documents(debian_development
                           "${CMAKE_INSTALL_DATAROOTDIR}/doc/${KELO_DEBIAN_DEVELOPMENT_PACKAGE}"
                           EXCLUDE_FROM_ALL)
endif()

# The CMake package. On Windows its template adds what the export cannot say: the
# store as a DLL alone, and KeloCaptureCardID.lib for hosts that speak the MSVC ABI.
if(WIN32)
    set(KELO_PACKAGE_STORE_DLL "${CMAKE_INSTALL_BINDIR}/Tabulor.dll")
    cmake_path(GET kelo_msvc_import_library FILENAME kelo_msvc_import_name)
    set(KELO_PACKAGE_MSVC_IMPORT_LIBRARY "${CMAKE_INSTALL_LIBDIR}/${kelo_msvc_import_name}")
else()
    set(KELO_PACKAGE_STORE_DLL "")
    set(KELO_PACKAGE_MSVC_IMPORT_LIBRARY "")
endif()
install(EXPORT KeloCaptureCardIDTargets
        NAMESPACE KeloCaptureCardID::
        DESTINATION "${KELO_INSTALL_CMAKEDIR}" COMPONENT development)
configure_package_config_file(
    "${KELO_INSTALL_DIR}/KeloCaptureCardIDConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/install/KeloCaptureCardIDConfig.cmake"
    INSTALL_DESTINATION "${KELO_INSTALL_CMAKEDIR}")
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/install/KeloCaptureCardIDConfigVersion.cmake"
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/install/KeloCaptureCardIDConfig.cmake"
              "${PROJECT_BINARY_DIR}/install/KeloCaptureCardIDConfigVersion.cmake"
        DESTINATION "${KELO_INSTALL_CMAKEDIR}" COMPONENT development)

# The pkg-config file. Relocatable, its prefix is found from where the file lies, so
# `cmake --install --prefix` anywhere gives a file that is right there. The Debian
# package's names /usr, so that pkg-config leaves out the system's own folders and
# prints only -lKeloCaptureCardID.
if(NOT WIN32)
    function(kelo_pkg_config_dir variable directory)
        if(IS_ABSOLUTE "${directory}")
            set(${variable} "${directory}" PARENT_SCOPE)
        else()
            set(${variable} "\${prefix}/${directory}" PARENT_SCOPE)
        endif()
    endfunction()
    # kelo_install_pkg_config(<prefix line> <component> [EXCLUDE_FROM_ALL])
    function(kelo_install_pkg_config prefix component)
        set(KELO_PC_PREFIX "${prefix}")
        kelo_pkg_config_dir(KELO_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
        kelo_pkg_config_dir(KELO_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
        set(pc "${PROJECT_BINARY_DIR}/install/${component}/KeloCaptureCardID.pc")
        configure_file("${KELO_INSTALL_DIR}/KeloCaptureCardID.pc.in" "${pc}" @ONLY)
        install(FILES "${pc}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
                COMPONENT ${component} ${ARGN})
    endfunction()
    set(kelo_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
    if(IS_ABSOLUTE "${kelo_pc_dir}")
        set(kelo_pc_prefix "${CMAKE_INSTALL_PREFIX}")
    else()
        file(RELATIVE_PATH kelo_pc_to_prefix "/prefix/${kelo_pc_dir}" "/prefix")
        string(REGEX REPLACE "/$" "" kelo_pc_to_prefix "${kelo_pc_to_prefix}")
        set(kelo_pc_prefix "\${pcfiledir}/${kelo_pc_to_prefix}")
    endif()
    kelo_install_pkg_config("${kelo_pc_prefix}" relocatable)
    if(KELO_DEBIAN_LAYOUT)
        kelo_install_pkg_config("${CMAKE_INSTALL_PREFIX}" debian_development EXCLUDE_FROM_ALL)
    endif()
endif()
