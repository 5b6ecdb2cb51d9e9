# SPDX-License-Identifier: MIT
# Installed binaries without their debug information, which goes into a file of its own.
#
# With KELO_SEPARATE_DEBUG_INFO on, each binary passed to kelo_install_debug_info() is
# installed stripped, and its .gnu_debuglink section names <file>.debug (with the CRC
# of it), installed in the component "debug":
#   Windows: beside the binary, bin/KeloCaptureCardID.dll.debug
#   Linux:   in .debug/ beside the binary, lib/<arch>/.debug/libKeloCaptureCardID.so.1.1.0.debug
#            (ldconfig takes no notice of it there)
# Both are places where gdb looks for the file a debug link names. The debug file is
# made from the binary in the build tree, which keeps everything. On Windows the
# component also has the binary's PDB, at KeloCaptureCardID.pdb/<GUID><age>/ at the top
# of the tree, where a debugger with that folder on its symbol path looks for it.
option(KELO_SEPARATE_DEBUG_INFO
       "Install binaries stripped, their debug information in separate .debug files" OFF)

if(WIN32)
    set(KELO_DEBUG_INFO_BESIDE "")
else()
    set(KELO_DEBUG_INFO_BESIDE ".debug")
endif()
set(KELO_DEBUG_INFO_DIR "${PROJECT_BINARY_DIR}/debug-info")

# kelo_install_debug_info(<target> DESTINATION <directory the target installs to>
#                         COMPONENT <the target's install component>)
# Call it after the target's install(TARGETS). With KELO_DEBIAN_DEBUG_DIR set, the debug
# file is also installed, in the component debian_debug only, below that folder at the
# binary's full path, where gdb looks for a debug link's file in Debian's /usr/lib/debug.
function(kelo_install_debug_info target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "DESTINATION;COMPONENT" "")
    if(NOT KELO_SEPARATE_DEBUG_INFO)
        return()
    endif()
    if(NOT CMAKE_OBJCOPY)
        message(FATAL_ERROR "KELO_SEPARATE_DEBUG_INFO needs objcopy, and CMake found none")
    endif()
    # A program needs no symbols, nor does a DLL, whose exports are a table of their own;
    # an ELF shared library keeps its dynamic symbols.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR WIN32)
        set(strip --strip-all)
    else()
        set(strip --strip-unneeded)
    endif()
    # As Debian's dh_strip: the compiler's .comment and the bare .note go too (the build
    # ID's .note.gnu.build-id stays).
    if(NOT WIN32)
        list(APPEND strip --remove-section=.comment --remove-section=.note)
    endif()
    set(debug_file "${KELO_DEBUG_INFO_DIR}/$<TARGET_FILE_NAME:${target}>.debug")
    # A custom command's output cannot be named by a generator expression; the stamp
    # stands for the debug file.
    set(stamp "${KELO_DEBUG_INFO_DIR}/${target}.stamp")
    add_custom_command(OUTPUT "${stamp}"
                       COMMAND "${CMAKE_COMMAND}" -E make_directory "${KELO_DEBUG_INFO_DIR}"
                       COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${KELO_SOURCE_DATE_EPOCH}"
                               "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:${target}>"
                               "${debug_file}"
                       COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
                       DEPENDS ${target} VERBATIM)
    add_custom_target(${target}_debug_info ALL DEPENDS "${stamp}")
    # Runs after install(TARGETS) has copied the binary and set its install run path.
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}/$<TARGET_FILE_NAME:${target}>")
    # objcopy writes a PE file's time stamp from SOURCE_DATE_EPOCH, else from the clock.
    install(CODE "
        set(ENV{SOURCE_DATE_EPOCH} ${KELO_SOURCE_DATE_EPOCH})
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" ${strip} \"${installed}\"
                        COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" \"--add-gnu-debuglink=${debug_file}\"
                                \"${installed}\"
                        COMMAND_ERROR_IS_FATAL ANY)" COMPONENT "${ARG_COMPONENT}")
    install(FILES "${debug_file}" DESTINATION "${ARG_DESTINATION}/${KELO_DEBUG_INFO_BESIDE}"
            COMPONENT debug)
    # Windows: the PDB that the linker writes beside the binary, for Visual Studio and
    # WinDbg, in a symbol store's layout at the top of the tree.
    if(WIN32 AND CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$")
        set(pdb "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb")
        install(CODE "
            set(KELO_PDB \"${pdb}\")
            set(KELO_PDBUTIL \"${KELO_LLVM_PDBUTIL}\")
            include(\"${PROJECT_SOURCE_DIR}/windows/toolchain/install_pdb.cmake\")"
            COMPONENT debug)
    endif()
    if(KELO_DEBIAN_DEBUG_DIR)
        install(FILES "${debug_file}"
                DESTINATION "${KELO_DEBIAN_DEBUG_DIR}${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}"
                COMPONENT debian_debug EXCLUDE_FROM_ALL)
    endif()
endfunction()
