#!/usr/bin/env bash
# Builds every preset and runs the whole test suite. With CI set, warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh all
for preset in linux linux-asan windows-x64; do
    echo "=== $preset"
    cmake --workflow --preset "$preset"
done
