#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: help_examples.sh <kelo-query> <installed sample table>
# Runs every example that `kelo-query --help` shows, from the source tree, with the
# sample table where the examples name it installed taken from data/; each must
# succeed, so the help cannot show a stale command. Those without --table answer from
# the table beside the built store, which is the sample table too.
set -uo pipefail
tool=$1 sample=$2
kelo-query() {
    local argument arguments=()
    for argument in "$@"; do
        arguments+=("${argument/#"$sample"/data/devices.ini}")
    done
    "$tool" "${arguments[@]}"
}
unset TABULOR_DEVICE_TABLE

mapfile -t examples < <("$tool" --help | sed -n '/^Examples:$/,/^$/p' | sed -n 's/^  \(kelo-query .*\)/\1/p')
if [[ ${#examples[@]} -eq 0 ]]; then
    echo "the help shows no example"
    exit 1
fi
failures=0
for example in "${examples[@]}"; do
    if ! output=$(eval "$example" 2>&1); then
        echo "\$ $example"$'\n'"$output"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
