#!/usr/bin/env bash
# Builds the Linux library and asks it about a device of the sample table.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh linux
cmake --preset linux >/dev/null
cmake --build --preset linux
build/linux/tools/kelo-query/kelo-query --table data/devices.ini \
    "${1:-USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000}"
