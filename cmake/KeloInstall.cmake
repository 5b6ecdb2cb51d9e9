# What `cmake --install` puts in a prefix, and how a host finds it there.
#
#   <bindir>/kelo-query
#   <libdir>/libKeloCaptureCardID.so.<version>, .so.<major> and .so; libTabulor.so
#   <includedir>/KeloCaptureCardID.h, and KeloDirectShow.h that it includes off Windows
#   <libdir>/cmake/KeloCaptureCardID/   the CMake package, imported targets
#                                       KeloCaptureCardID::KeloCaptureCardID and ::Tabulor
#   <libdir>/pkgconfig/KeloCaptureCardID.pc
#   <datadir>/KeloCaptureCardID/devices.ini   the sample device table
#   <libdir>/Tabulor.ini                      a relative link to it, where the stand-in
#                                             store looks when TABULOR_DEVICE_TABLE is unset
#   <docdir>/README.md
#
# Every version here is the project's. Installed binaries find the libraries beside or
# below them through $ORIGIN-relative run paths (DT_RUNPATH, so LD_LIBRARY_PATH can
# still put another libTabulor.so in place of ours).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KELO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/${PROJECT_NAME}")
set(KELO_INSTALL_TABLEDIR "${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}")
set(KELO_INSTALL_DIR "${CMAKE_CURRENT_LIST_DIR}/install")

# The store beside the library; the library below the tool.
file(RELATIVE_PATH kelo_bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
set_target_properties(KeloCaptureCardID PROPERTIES INSTALL_RPATH "$ORIGIN")
target_include_directories(KeloCaptureCardID PUBLIC
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")

install(TARGETS KeloCaptureCardID Tabulor
        EXPORT KeloCaptureCardIDTargets
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
# The public header; elsewhere than on Windows, with the COM declarations it includes.
set(kelo_public_headers "${PROJECT_SOURCE_DIR}/include/KeloCaptureCardID.h")
if(NOT WIN32)
    list(APPEND kelo_public_headers "${PROJECT_SOURCE_DIR}/include/KeloDirectShow.h")
endif()
install(FILES ${kelo_public_headers} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
if(TARGET kelo-query)
    set_target_properties(kelo-query PROPERTIES INSTALL_RPATH "$ORIGIN/${kelo_bin_to_lib}")
    install(TARGETS kelo-query RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/data/devices.ini" DESTINATION "${KELO_INSTALL_TABLEDIR}")
if(NOT WIN32)
    # install(FILES) keeps a link a link, so the one made here lands as it is.
    file(RELATIVE_PATH kelo_lib_to_table "${CMAKE_INSTALL_FULL_LIBDIR}"
         "${CMAKE_INSTALL_FULL_DATADIR}/${PROJECT_NAME}/devices.ini")
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/install")
    file(CREATE_LINK "${kelo_lib_to_table}" "${PROJECT_BINARY_DIR}/install/Tabulor.ini" SYMBOLIC)
    install(FILES "${PROJECT_BINARY_DIR}/install/Tabulor.ini" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The CMake package.
install(EXPORT KeloCaptureCardIDTargets
        NAMESPACE KeloCaptureCardID::
        DESTINATION "${KELO_INSTALL_CMAKEDIR}")
configure_package_config_file(
    "${KELO_INSTALL_DIR}/KeloCaptureCardIDConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/KeloCaptureCardIDConfig.cmake"
    INSTALL_DESTINATION "${KELO_INSTALL_CMAKEDIR}")
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/KeloCaptureCardIDConfigVersion.cmake"
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/KeloCaptureCardIDConfig.cmake"
              "${PROJECT_BINARY_DIR}/KeloCaptureCardIDConfigVersion.cmake"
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
                   "${PROJECT_BINARY_DIR}/KeloCaptureCardID.pc" @ONLY)
    install(FILES "${PROJECT_BINARY_DIR}/KeloCaptureCardID.pc" DESTINATION "${kelo_pc_dir}")
endif()
