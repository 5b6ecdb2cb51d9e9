# SPDX-License-Identifier: MIT
# Debian's default hardening for the binaries of the project, when KELO_HARDENING is on
# (as in the release presets, linux and windows-x64):
# - Linux: what `dpkg-buildflags` gives with hardening=+all, less its -g, -O and
#   -ffile-prefix-map (the build type and KeloReproducible.cmake set those): the strong
#   stack protector, _FORTIFY_SOURCE (only where the build optimises, which it needs),
#   format checks, RELRO with BIND_NOW; and PIE for the programs.
# - Windows (mingw-w64): the strong stack protector. Its guard and failure come from
#   windows/stack_protector/, which every binary links (kelo_windows_binary(), in
#   windows/toolchain/KeloWindows.cmake), not from GCC's libssp, whose guard setup
#   imports advapi32.dll (CryptGenRandom), a DLL the library must not depend on: the
#   flag is a compile option only, so that the compiler driver does not add -lssp to
#   the link. DYNAMIC_BASE, NX_COMPAT and HIGH_ENTROPY_VA are binutils' defaults and
#   stay.
option(KELO_HARDENING "Build with Debian's default hardening flags" OFF)
if(NOT KELO_HARDENING)
    return()
endif()

if(WIN32)
    add_compile_options(-fstack-protector-strong)
    return()
endif()

find_program(KELO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
# kelo_build_flags(<variable> <CPPFLAGS, CXXFLAGS or LDFLAGS>)
function(kelo_build_flags variable kind)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            "${KELO_DPKG_BUILDFLAGS}" --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*)$")
    set(${variable} "${flags}" PARENT_SCOPE)
endfunction()
kelo_build_flags(kelo_cppflags CPPFLAGS)
kelo_build_flags(kelo_cxxflags CXXFLAGS)
kelo_build_flags(kelo_ldflags LDFLAGS)
foreach(flag IN LISTS kelo_cppflags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
    else()
        add_compile_options("${flag}")
    endif()
endforeach()
add_compile_options(${kelo_cxxflags})
add_link_options(${kelo_ldflags})
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
