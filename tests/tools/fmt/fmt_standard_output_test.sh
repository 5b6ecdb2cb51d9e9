#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# fmt FILE >OUT writes the layout's bytes, the very bytes fmt -i writes, on every
# platform: Windows' C runtime would write each LF of a text-mode standard output as
# CR LF, so that a laid-out table would come out in other line ends, and fmt --check of
# it would fail. Tables with LF and with CR LF line ends, one with a line left as it is
# with a CR LF, from a file and from standard input; compared byte for byte.
#
#   fmt_standard_output_test.sh SOURCE_DIR [RUNNER...] KELO_QUERY
set -uo pipefail
cd "$1" || exit 2
shift
Q=("$@")
W=$(mktemp -d)
W=$(realpath "$W")
trap 'rm -rf "$W"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

D='[USB\VID_F1A0&PID_0101]'
printf '; devices\n\n\n%s\n\n  StreamEngineName=Cam  \n[PCI\\VEN_F1A0&DEV_0C01]\nStillPinInfo= 3\n' \
    "$D" >"$W/lf.ini"
printf '; devices\r\n\r\n%s\r\n  StreamEngineName=Cam  \r\n[PCI\\VEN_F1A0&DEV_0C01]\r\nStillPinInfo= 3\r\n' \
    "$D" >"$W/crlf.ini"
# A line check calls an error is kept as it is, with the CR its text ends in: CR LF in
# the layout, which a text-mode output would write CR CR LF.
printf '%s\r\nDeviceType = UVC\r\nwords\r\r\n\r\n\r\nStreamEngineName=Cam\r\n' "$D" >"$W/kept.ini"

for name in lf crlf kept; do
    table=$W/$name.ini
    cp "$table" "$W/$name.in-place.ini"
    "${Q[@]}" fmt -i "$W/$name.in-place.ini" 2>/dev/null || fail "$name: fmt -i: exit $?"
    cmp -s "$table" "$W/$name.in-place.ini" && fail "$name: the table is laid out already"
    "${Q[@]}" fmt "$table" >"$W/$name.out" 2>/dev/null || fail "$name: fmt FILE: exit $?"
    cmp "$W/$name.in-place.ini" "$W/$name.out" || fail "$name: fmt FILE >OUT is not what fmt -i writes"
    "${Q[@]}" fmt - <"$table" >"$W/$name.stdin" 2>/dev/null || fail "$name: fmt -: exit $?"
    cmp "$W/$name.in-place.ini" "$W/$name.stdin" || fail "$name: fmt - is not what fmt -i writes"
    "${Q[@]}" fmt --check "$W/$name.out" >/dev/null 2>&1 || fail "$name: fmt --check of fmt's output"
done
# The layout's line ends are LF; only the kept line keeps its CR.
for name in lf crlf; do
    grep -q $'\r' "$W/$name.out" && fail "$name: a CR in the layout"
done
[ "$(grep -c $'\r' "$W/kept.out")" = 1 ] || fail "kept: the kept line's CR LF is not kept alone"

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
