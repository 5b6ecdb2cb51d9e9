#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: completion_test.sh <completion script> <kelo-query>
# Completes command lines as bash would and compares what is offered, run from the
# source tree so that the file names below exist.
set -uo pipefail
source "$1"
tool=$2

# command line (the last word is the one completed) | what is offered, sorted
cases=(
    "kelo-query l|list lsp"
    "kelo-query |check devices diff explain fmt list lsp"
    "kelo-query fmt -|--check --help --in-place -c -h -i"
    "kelo-query fmt -i tests/tools/tables/review_n|tests/tools/tables/review_new.ini"
    "kelo-query diff -|--help --json -h -j"
    "kelo-query diff tests/tools/tables/review_o|tests/tools/tables/review_old.ini"
    "kelo-query --ta|--table"
    "kelo-query -|--by-name --help --json --latency --table --version -V -h -j -l -n -t"
    "kelo-query check --|--help --json"
    "kelo-query list -|--help --json --table -h -j -t"
    "kelo-query --latency |H264 MJPG UYUV YUY2"
    "kelo-query -l m|"
    "kelo-query -l MJPG |"
    "kelo-query --table tests/tools/tables/bro|tests/tools/tables/broken.ini"
    "kelo-query check data/devices.ini tests/tools/tables/war|tests/tools/tables/warnings.ini"
    "kelo-query devices -|--answers --help --json --new --table -a -h -j -t"
    "kelo-query devices -t tests/tools/tables/war|tests/tools/tables/warnings.ini"
    "kelo-query -n |"
    "kelo-query DEVICE |"
    "kelo-query --table data/devices.ini l|list lsp"
)

failures=0
for case in "${cases[@]}"; do
    line=${case%%|*}
    expected=${case#*|}
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$tool
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _kelo_query
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    offered=${offered% }
    if [[ $offered != "$expected" ]]; then
        echo "\"$line\": offered \"$offered\", expected \"$expected\""
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
