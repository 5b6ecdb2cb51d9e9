#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the build needs that this machine lacks.
# Usage: scripts/bootstrap.sh [linux|all]   (default: all)
set -euo pipefail

linux_packages=(cmake ninja-build g++ binutils libgtest-dev libgmock-dev libbenchmark-dev
                libcli11-dev nlohmann-json3-dev)
packages=("${linux_packages[@]}")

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
