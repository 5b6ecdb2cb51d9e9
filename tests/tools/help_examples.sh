#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: help_examples.sh <kelo-query>
# Runs every example that `kelo-query --help` shows, from the source tree where the
# tables they name lie; each must succeed, so the help cannot show a stale command.
set -uo pipefail
tool=$1
kelo-query() { "$tool" "$@"; }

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
