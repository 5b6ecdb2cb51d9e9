#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, with apt-get, the Debian packages the build needs that this machine lacks.
# Usage: scripts/bootstrap.sh [linux|windows|all]   (default: all)
set -euo pipefail

linux_packages=(cmake ninja-build g++ binutils pkgconf libgtest-dev libgmock-dev libbenchmark-dev
                libcli11-dev nlohmann-json3-dev)
# The release packages: dpkg-shlibdeps for the Debian package's dependencies, file for
# CPack to find its libraries, lintian to check it.
linux_packages+=(dpkg-dev file lintian)
# kelo-query(1) is made from the tool's --help.
linux_packages+=(help2man)
# kelo-query devices reads udev's hwdb and records through libudev; udev brings the
# hwdb.bin that its tests ask, and umockdev replays the recorded devices they list.
linux_packages+=(libudev-dev udev umockdev)
# fmt -i's tests set and read extended attributes and ACLs with the field's tools.
linux_packages+=(acl attr)
# kelo-query lsp's tests: a scripted client in Python, real editors' clients (Neovim's
# and Emacs's eglot, headless) and pre-commit's hooks.
linux_packages+=(python3 neovim emacs-nox elpa-eglot pre-commit)
# The fuzz preset's compiler and its libFuzzer and sanitizer runtimes.
linux_packages+=(clang-14 libclang-rt-14-dev)
# The test run checks the sources' layout against .clang-format.
linux_packages+=(clang-format)
# The Windows x64 cross build: clang for the mingw-w64 target, linked by lld, with
# mingw-w64's headers and runtime and its posix-threads GCC, whose libstdc++ and libgcc
# it links (binutils for the rest); wine to run its tests (the wine package brings the
# /usr/bin/wine launcher); the LLVM tools for the Microsoft ABI and the PDBs
# (llvm-dlltool, llvm-readobj, llvm-pdbutil, llvm-symbolizer); GoogleTest's sources to
# build it for the target, and kelo-query's header-only libraries.
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  mingw-w64-tools wine wine64 clang lld llvm googletest libcli11-dev
                  nlohmann-json3-dev python3)
# osslsigncode signs the release's binaries with Authenticode; its tests make their
# certificates with openssl.
windows_packages+=(osslsigncode openssl)
case "${1:-all}" in
    linux) packages=("${linux_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    all) packages=("${linux_packages[@]}" "${windows_packages[@]}") ;;
    *) echo "usage: $0 [linux|windows|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "run as root, or install: ${missing[*]}" >&2; exit 1; }
    sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
