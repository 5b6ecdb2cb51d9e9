#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release artefacts of the current commit twice, from two clones in two
# different folders, and fails unless every artefact is byte-identical (cmp). The Windows
# artefacts are made unsigned, whatever the environment says.
#   scripts/reproducible.sh [preset...]     default: release-linux release-windows
# Only the artefacts are made: configure (without the tests), build, package.
set -euo pipefail
cd "$(dirname "$0")/.."
# A signature holds its signing time: the unsigned artefacts are the ones compared.
unset KELO_SIGNING_CERTIFICATE KELO_SIGNING_KEY KELO_SIGNING_KEY_PASSWORD KELO_SIGNING_TIMESTAMP_URL

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(release-linux release-windows)
jobs=${KELO_JOBS:-6}
scratch=$(mktemp -d)
# Kept when an artefact differs, to compare the two builds.
trap 'if [ "${differ:-0}" -eq 0 ]; then rm -rf "$scratch"; else echo "builds kept in $scratch" >&2; fi' EXIT
# Two folders whose paths differ in length as well as in name.
sources=("$scratch/a/KeloCaptureCardID" "$scratch/second/build-here/KeloCaptureCardID")
for source in "${sources[@]}"; do
    git clone --quiet --no-hardlinks "$PWD" "$source"
    git -C "$source" checkout --quiet "$(git rev-parse HEAD)"
done

compared=0
differ=0
for preset in "${presets[@]}"; do
    # The configure preset of the release workflow, and so its build folder.
    case "$preset" in
    release-windows) configure=windows-x64 ;;
    *) configure=$preset ;;
    esac
    for source in "${sources[@]}"; do
        echo "=== $preset in $source"
        (
            cd "$source"
            cmake --preset "$configure" -DKELO_BUILD_TESTS=OFF >/dev/null
            cmake --build --preset "$configure" -j"$jobs" >/dev/null
            cpack --preset "$preset" >/dev/null
        )
    done
    first="${sources[0]}/build/$configure/packages"
    second="${sources[1]}/build/$configure/packages"
    names=$(cd "$first" && find . -maxdepth 1 -type f | sort)
    if [ "$names" != "$(cd "$second" && find . -maxdepth 1 -type f | sort)" ]; then
        echo "reproducible.sh: $preset made different sets of artefacts" >&2
        diff <(echo "$names") <(cd "$second" && find . -maxdepth 1 -type f | sort) >&2 || true
        exit 1
    fi
    for name in $names; do
        compared=$((compared + 1))
        if cmp "$first/$name" "$second/$name"; then
            echo "same bytes: $configure/packages/${name#./}"
        else
            differ=$((differ + 1))
        fi
    done
done
if [ "$differ" -ne 0 ]; then
    echo "reproducible.sh: $differ of $compared artefacts differ between the two folders" >&2
    exit 1
fi
echo "reproducible.sh: $compared artefacts byte-identical in two folders"
