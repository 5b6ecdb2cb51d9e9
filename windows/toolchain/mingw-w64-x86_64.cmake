# SPDX-License-Identifier: MIT
# Cross build for Windows x64: clang for the mingw-w64 target, with Debian's mingw-w64
# headers and runtime and the libstdc++ and libgcc of its posix-threads GCC, linked by
# lld. Where the build type has debug information, clang writes it twice: CodeView,
# which lld gathers into a PDB beside each binary for Visual Studio and WinDbg, and
# DWARF, which the separate .debug files keep for gdb (cmake/KeloDebugInfo.cmake).
# GNU binutils do the rest. Test executables run under wine, in a prefix inside the
# build tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KELO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
foreach(language C CXX ASM)
    set(CMAKE_${language}_COMPILER_TARGET ${KELO_MINGW_TRIPLE})
endforeach()
set(CMAKE_RC_COMPILER ${KELO_MINGW_TRIPLE}-windres)
foreach(tool AR RANLIB NM OBJCOPY OBJDUMP STRIP DLLTOOL)
    string(TOLOWER ${tool} program)
    set(CMAKE_${tool} ${KELO_MINGW_TRIPLE}-${program})
endforeach()

# Headers and libraries come from the mingw sysroot alone: /usr/include and /usr/lib
# hold Linux builds and glibc headers. Programs are the build machine's.
set(CMAKE_SYSROOT /usr/${KELO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${KELO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# clang 14 does not find Debian's GCC for the target by itself (its folder is named
# 12-posix, not a version): ask that GCC where its libgcc lies, and take libstdc++'s
# headers and the runtime libraries from there.
execute_process(COMMAND ${KELO_MINGW_TRIPLE}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE kelo_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET kelo_libgcc PARENT_PATH KELO_MINGW_GCC_DIR)
set(kelo_cxx_headers "${KELO_MINGW_GCC_DIR}/include/c++")
# (This file is read more than once: set, never appended to.)
string(CONCAT CMAKE_CXX_FLAGS_INIT "-stdlib++-isystem ${kelo_cxx_headers}"
              " -stdlib++-isystem ${kelo_cxx_headers}/${KELO_MINGW_TRIPLE}"
              " -stdlib++-isystem ${kelo_cxx_headers}/backward")

# The whole runtime is linked in, with winpthreads, which libstdc++'s threads use.
# lld's defaults keep DYNAMIC_BASE, NX_COMPAT and HIGH_ENTROPY_VA.
foreach(kind EXE SHARED MODULE)
    # CMake passes the compile flags to the link as well, where -gcodeview means nothing.
    set(CMAKE_${kind}_LINKER_FLAGS_INIT
        "-fuse-ld=lld -static -pthread -L${KELO_MINGW_GCC_DIR} -Wno-unused-command-line-argument")
    # The PDB beside the binary, <binary name>.pdb, which the binary's CodeView entry
    # names by file name alone.
    foreach(config DEBUG RELWITHDEBINFO)
        set(CMAKE_${kind}_LINKER_FLAGS_${config}_INIT
            "-Wl,--pdb= -Wl,--Xlink=-pdbaltpath:%_PDB%")
    endforeach()
endforeach()
foreach(language C CXX)
    foreach(config DEBUG RELWITHDEBINFO)
        set(CMAKE_${language}_FLAGS_${config}_INIT "-gdwarf -gcodeview")
    endforeach()
endforeach()

set(KELO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${KELO_WINE_PREFIX};run")
