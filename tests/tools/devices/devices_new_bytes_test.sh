#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelo-query.exe devices --new under wine writes its sections as table text, LF line
# ends and all, not as the C runtime's text-mode standard output would (each LF as
# CR LF): appended to a laid-out table, they must keep it laid out (fmt --check) and
# pass check. The device is registered in the video-input category of the wine prefix
# (reg, wine's own), with a filter that is not registered: it is listed by its
# identifier all the same. Its key is removed first and at the end, after a failure,
# Ctrl-C or a timeout's SIGTERM too, so that the category's other tests find it empty.
#
#   devices_new_bytes_test.sh SOURCE_DIR RUNNER... KELO_QUERY
set -uo pipefail
cd "$1" || exit 2
shift
R=("${@:1:$#-1}")
Q=("$@")
W=$(mktemp -d)
W=$(realpath "$W")
KEY='HKCR\CLSID\{860BB310-5D01-11D0-BD3B-00A0C911CE86}\Instance\KeloPastedBytes'
unregister() { "${R[@]}" reg delete "$KEY" /f >/dev/null 2>&1; }
trap 'unregister; rm -rf "$W"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
unregister

failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

register() { "${R[@]}" reg add "$KEY" /v "$1" /d "$2" /f >/dev/null || fail "reg add $1: exit $?"; }
register FriendlyName 'Pasted Bytes Camera'
register CLSID '{0D4C7A1E-3B52-4C8F-A6E1-9F2B7C3D5E60}'
register DevicePath '\\?\usb#vid_f1a0&pid_0202&mi_00#6&1a2b3c&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\global'

"${Q[@]}" fmt tests/tools/tables/answers.ini >"$W/table.ini" 2>/dev/null || fail "fmt: exit $?"
"${Q[@]}" devices --new --table "$W/table.ini" >"$W/new.ini" 2>"$W/err" ||
    fail "devices --new: exit $?: $(cat "$W/err")"
grep -qxF '[USB\VID_F1A0&PID_0202]' "$W/new.ini" || fail "devices --new: no section: $(cat "$W/new.ini")"
grep -q $'\r' "$W/new.ini" && fail "devices --new: a CR in the sections"
{ cat "$W/table.ini"; echo; cat "$W/new.ini"; } >"$W/pasted.ini"
"${Q[@]}" fmt --check "$W/pasted.ini" >/dev/null 2>&1 || fail "fmt --check of the pasted table"
"${Q[@]}" check "$W/pasted.ini" >"$W/check" 2>&1 || fail "check of the pasted table: $(cat "$W/check")"

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
