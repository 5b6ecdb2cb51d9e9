#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The line ends of what kelo-query writes to standard output. A report for a person,
# text or JSON, has the system's: CR LF on Windows, where the tool writes them itself a
# piece (64 KiB) at a time, so each LF must have one CR before it, however the pieces
# fall; LF alone elsewhere. A table (fmt FILE) has LF on both.
#
#   line_ends_test.sh SOURCE_DIR [RUNNER...] KELO_QUERY
set -uo pipefail
cd "$1" || exit 2
shift
Q=("$@")
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
windows=false
[[ ${Q[-1]} == *.exe ]] && windows=true

failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

# A table whose reports run to many pieces: a warning for each of its sections.
for n in $(seq 1000 3999); do
    printf '[USB\\VID_F1A0&PID_%04d]\nFriendlyName = Camera %d\nUnknownKey%d = 1\n' "$n" "$n" "$n"
done >"$W/many.ini"
cp tests/tools/tables/review_old.ini "$W/old.ini"

# command...: its standard output, $W/out, with the system's line ends and no other CR.
report() {
    local name=$1
    shift
    "${Q[@]}" "$@" >"$W/out" 2>/dev/null
    [ "$(wc -c <"$W/out")" -gt 0 ] || return "$(fail "$name: no output")"
    if $windows; then
        tr -d '\r' <"$W/out" | sed 's/$/\r/' | cmp -s - "$W/out" ||
            fail "$name: a line does not end in one CR LF"
    else
        grep -q $'\r' "$W/out" && fail "$name: a CR in the output"
    fi
}
report "check" check "$W/many.ini"
report "check --json" --json check "$W/many.ini"
report "diff" diff "$W/old.ini" "$W/many.ini"
report "diff --json" --json diff "$W/old.ini" "$W/many.ini"
report "fmt --check" fmt --check "$W/many.ini" "$W/old.ini"

"${Q[@]}" fmt "$W/many.ini" >"$W/out" 2>/dev/null || fail "fmt: exit $?"
grep -q $'\r' "$W/out" && fail "fmt: a CR in the layout"

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
