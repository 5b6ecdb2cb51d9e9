#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what the answer needs (the Linux library, the stand-in store and kelo-query),
# quietly, then asks the library about a device of the sample table.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh linux
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset linux && cmake --build --preset linux --target kelo-query; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "demo: the build failed; the output is above" >&2
    exit 1
fi
build/linux/tools/kelo-query/kelo-query --table data/devices.ini \
    "${1:-USB\\VID_F1A0&PID_0101&MI_00\\6&1A2B3C&0&0000}"
