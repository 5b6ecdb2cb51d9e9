# SPDX-License-Identifier: MIT
# What `cmake --install` puts in a prefix, and how a host finds it there. Every version
# in it is the project's.
#
# Linux, in GNUInstallDirs' folders:
#   <bindir>/kelo-query
#   <libdir>/libKeloCaptureCardID.so.<version>, .so.<major> and .so; libTabulor.so
#   <libdir>/Tabulor.ini       a relative link to the sample table, where the stand-in
#                              store looks when TABULOR_DEVICE_TABLE is unset
#   <includedir>/KeloCaptureCardID.h, and KeloDirectShow.h that it includes
#   <libdir>/cmake/KeloCaptureCardID/          the CMake package
#   <libdir>/pkgconfig/KeloCaptureCardID.pc
#   <datadir>/KeloCaptureCardID/devices.ini    the sample device table
#   <docdir>/README.md, CHANGELOG.md, and <docdir>/docs/ with the documents README links
#   <mandir>/man1/kelo-query.1                 made from kelo-query --help
#   <datadir>/bash-completion/completions/kelo-query
# Installed binaries find the libraries beside or below them through $ORIGIN-relative
# run paths (DT_RUNPATH, so LD_LIBRARY_PATH can still put another libTabulor.so first).
#
# Windows:
#   bin/KeloCaptureCardID.dll, Tabulor.dll, Tabulor.ini (the sample table), kelo-query.exe
#   include/KeloCaptureCardID.h
#   lib/KeloCaptureCardID.lib (MSVC hosts), lib/libKeloCaptureCardID.dll.a (mingw-w64 hosts)
#   lib/cmake/KeloCaptureCardID/               the CMake package
#   share/KeloCaptureCardID/devices.ini        the sample device table
#   share/doc/KeloCaptureCardID/               README.md, CHANGELOG.md and docs/
# Hosts link nothing of the store's, so Tabulor.dll comes without an import library.
#
# With KELO_SEPARATE_DEBUG_INFO, the binaries are stripped and their debug files
# installed apart (KeloDebugInfo.cmake).
include(CMakePackageConfigHelpers)
include(KeloDebugInfo)

set(KELO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/${PROJECT_NAME}")
set(KELO_INSTALL_TABLEDIR "${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}")
set(KELO_INSTALL_DIR "${CMAKE_CURRENT_LIST_DIR}/install")

target_include_directories(KeloCaptureCardID PUBLIC
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")

# The library, the store, the header and the tool.
install(TARGETS KeloCaptureCardID
        EXPORT KeloCaptureCardIDTargets
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
if(WIN32)
    kelo_install_debug_info(KeloCaptureCardID DESTINATION "${CMAKE_INSTALL_BINDIR}")
else()
    kelo_install_debug_info(KeloCaptureCardID DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()
set(kelo_public_headers "${PROJECT_SOURCE_DIR}/include/KeloCaptureCardID.h")
if(WIN32)
    get_target_property(kelo_msvc_import_library KeloCaptureCardID KELO_MSVC_IMPORT_LIBRARY)
    install(FILES "${kelo_msvc_import_library}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
    # The DLL alone: install(TARGETS) would want its import library somewhere.
    install(PROGRAMS "$<TARGET_FILE:Tabulor>" DESTINATION "${CMAKE_INSTALL_BINDIR}")
    kelo_install_debug_info(Tabulor DESTINATION "${CMAKE_INSTALL_BINDIR}")
else()
    # The store beside the library; the library below the tool.
    set_target_properties(KeloCaptureCardID PROPERTIES INSTALL_RPATH "$ORIGIN")
    file(RELATIVE_PATH kelo_bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}"
         "${CMAKE_INSTALL_FULL_LIBDIR}")
    if(TARGET kelo-query)
        set_target_properties(kelo-query PROPERTIES INSTALL_RPATH "$ORIGIN/${kelo_bin_to_lib}")
    endif()
    install(TARGETS Tabulor EXPORT KeloCaptureCardIDTargets
            LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}")
    kelo_install_debug_info(Tabulor DESTINATION "${CMAKE_INSTALL_LIBDIR}")
    # The library needs libTabulor.so itself. Its link reaches the store only through
    # the store binding's static library, which the export does not follow; named here,
    # the store is among the imported library's link dependencies, and a host's linker
    # is pointed at it.
    target_link_libraries(KeloCaptureCardID PRIVATE Tabulor)
    list(APPEND kelo_public_headers "${PROJECT_SOURCE_DIR}/include/KeloDirectShow.h")
endif()
install(FILES ${kelo_public_headers} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
if(TARGET kelo-query)
    install(TARGETS kelo-query RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    kelo_install_debug_info(kelo-query DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

# The sample device table, found by the stand-in store as Tabulor.ini beside itself.
install(FILES "${PROJECT_SOURCE_DIR}/data/devices.ini" DESTINATION "${KELO_INSTALL_TABLEDIR}")
if(WIN32)
    install(FILES "${PROJECT_SOURCE_DIR}/data/devices.ini" DESTINATION "${CMAKE_INSTALL_BINDIR}"
            RENAME Tabulor.ini)
else()
    # install(FILES) keeps a link a link, so the one made here lands as it is.
    file(RELATIVE_PATH kelo_lib_to_table "${CMAKE_INSTALL_FULL_LIBDIR}"
         "${CMAKE_INSTALL_FULL_DATADIR}/${PROJECT_NAME}/devices.ini")
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/install")
    file(CREATE_LINK "${kelo_lib_to_table}" "${PROJECT_BINARY_DIR}/install/Tabulor.ini" SYMBOLIC)
    install(FILES "${PROJECT_BINARY_DIR}/install/Tabulor.ini" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()

# The documents, with docs/ beside README.md as in the source tree, so that its links hold.
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs" DESTINATION "${CMAKE_INSTALL_DOCDIR}"
        FILES_MATCHING PATTERN "*.md")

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
        DESTINATION "${KELO_INSTALL_CMAKEDIR}")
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
        DESTINATION "${KELO_INSTALL_CMAKEDIR}")

# The pkg-config file, relocatable: its prefix is found from where the file lies, so
# `cmake --install --prefix` anywhere gives a file that is right there.
if(NOT WIN32)
    function(kelo_pkg_config_dir variable directory)
        if(IS_ABSOLUTE "${directory}")
            set(${variable} "${directory}" PARENT_SCOPE)
        else()
            set(${variable} "\${prefix}/${directory}" PARENT_SCOPE)
        endif()
    endfunction()
    set(kelo_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
    if(IS_ABSOLUTE "${kelo_pc_dir}")
        set(KELO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
    else()
        file(RELATIVE_PATH kelo_pc_to_prefix "/prefix/${kelo_pc_dir}" "/prefix")
        string(REGEX REPLACE "/$" "" kelo_pc_to_prefix "${kelo_pc_to_prefix}")
        set(KELO_PC_PREFIX "\${pcfiledir}/${kelo_pc_to_prefix}")
    endif()
    kelo_pkg_config_dir(KELO_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
    kelo_pkg_config_dir(KELO_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
    configure_file("${KELO_INSTALL_DIR}/KeloCaptureCardID.pc.in"
                   "${PROJECT_BINARY_DIR}/install/KeloCaptureCardID.pc" @ONLY)
    install(FILES "${PROJECT_BINARY_DIR}/install/KeloCaptureCardID.pc" DESTINATION "${kelo_pc_dir}")
endif()
