#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelo-query fmt on tables as maintainers write them: each table of the tree and each
# reader rule's table laid out, then compared by diff with the original (no answer may
# change), laid out again (no byte may change), and checked; -i in place, keeping the
# mode, and failing on a read-only folder and a full disk (a fault shim: root writes
# through missing write bits) with the original intact. Linux only: LD_PRELOAD.
#
#   fmt_test.sh KELO_QUERY WRITE_FAULT_SHIM SOURCE_DIR
set -uo pipefail
Q=$1 SHIM=$2
cd "$3" || exit 2
W=$(mktemp -d)
W=$(realpath "$W")
trap 'rm -rf "$W"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

# The reader's rules, each in a table of its own, beside the tree's tables.
D='[USB\VID_F1A0&PID_0101]'
printf '%s\r\nDeviceType = UVC\r\nStreamEngineName = Cam\r\n' "$D" >"$W/crlf.ini"
printf '\xef\xbb\xbf%s\nDeviceType=UVC\n' "$D" >"$W/bom.ini"
printf '%s\nDeviceType = U\0VC\nStreamEngineName=Cam\n' "$D" >"$W/nul.ini"
printf '%s\nDeviceType = UVC\nStreamEngineName = Cam\xe9ra\n' "$D" >"$W/latin1.ini"
printf '%s\nFriendlyName = \033]0;pwned\a\n\033[8m = 1\n' "$D" >"$W/hostile.ini"
printf 'Key=0\n  [USB\\VID_F1A0 \n[ ]\n=1\nwords\n%s  \n\n\n  Latency=H264_1280x720>60  \t\n[usb\\vid_f1a0&pid_0101]\nA=1' \
    "$D" >"$W/rules.ini"
printf '; devices\n\n\n%s\n\n  StreamEngineName=Cam  \n; the next\n[PCI\\VEN_F1A0&DEV_0C01]\nStillPinInfo= 3\n' \
    "$D" >"$W/messy.ini"

for table in data/devices.ini tests/tools/tables/*.ini "$W"/*.ini; do
    name=$(basename "$table")
    if ! "$Q" fmt "$table" >"$W/$name.fmt" 2>"$W/err"; then
        fail "fmt $table: $(cat "$W/err")"
        continue
    fi
    if ! out=$("$Q" diff "$table" "$W/$name.fmt" 2>&1) || [ -n "$out" ]; then
        fail "diff $table with its layout: $out"
    fi
    if ! "$Q" fmt "$W/$name.fmt" 2>/dev/null | cmp -s - "$W/$name.fmt"; then
        fail "fmt $table twice changes it again"
    fi
    "$Q" fmt --check "$W/$name.fmt" >/dev/null 2>&1 || fail "fmt --check $table's layout"
done

# A line check calls an error is told, and left as it is.
"$Q" fmt "$W/rules.ini" >/dev/null 2>"$W/err"
grep -q "^kelo-query: note: $W/rules.ini:5: left as it is: line is neither a section, an entry nor a comment$" "$W/err" ||
    fail "fmt names no line it leaves: $(cat "$W/err")"

# --check names each table not laid out, and exits 1; the sample table is laid out.
out=$("$Q" fmt --check data/devices.ini "$W/messy.ini" 2>&1)
code=$?
[ "$code" = 1 ] && [ "$out" = "$W/messy.ini: not in the canonical layout" ] ||
    fail "fmt --check: exit $code, output: $out"

# Standard input to standard output.
"$Q" fmt - <"$W/messy.ini" | cmp -s - "$W/messy.ini.fmt" || fail "fmt - differs from fmt FILE"

# -i: the laid-out bytes, the file's mode, no temporary file left; a laid-out file is
# not written at all.
cp "$W/messy.ini" "$W/in-place.ini"
chmod 640 "$W/in-place.ini"
"$Q" fmt -i "$W/in-place.ini" || fail "fmt -i failed"
cmp -s "$W/in-place.ini" "$W/messy.ini.fmt" || fail "fmt -i wrote other bytes than fmt prints"
[ "$(stat -c %a "$W/in-place.ini")" = 640 ] || fail "fmt -i lost the mode: $(stat -c %a "$W/in-place.ini")"
inode=$(stat -c %i "$W/in-place.ini")
"$Q" fmt -i "$W/in-place.ini" && [ "$(stat -c %i "$W/in-place.ini")" = "$inode" ] ||
    fail "fmt -i rewrote a file already laid out"

# -i through a link: the file it names changes, the link stays a link.
cp "$W/messy.ini" "$W/target.ini"
ln -s "$W/target.ini" "$W/link.ini"
"$Q" fmt -i "$W/link.ini" && [ -L "$W/link.ini" ] && cmp -s "$W/target.ini" "$W/messy.ini.fmt" ||
    fail "fmt -i through a link"

# -i where writing fails: the error names the file; the original and the folder are as
# they were.
mkdir "$W/faulty"
for fault in EROFS ENOSPC; do
    case $fault in
        EROFS) expected="cannot make a temporary file beside it: Read-only file system" ;;
        ENOSPC) expected="cannot write the temporary file: No space left on device" ;;
    esac
    cp "$W/messy.ini" "$W/faulty/table.ini"
    err=$(KELO_WRITE_FAULT=$fault KELO_WRITE_FAULT_DIR=$W/faulty LD_PRELOAD=$SHIM \
        "$Q" fmt -i "$W/faulty/table.ini" 2>&1)
    code=$?
    [ "$code" = 2 ] || fail "fmt -i with $fault: exit $code"
    [ "$err" = "kelo-query: cannot write \"$W/faulty/table.ini\": $expected" ] ||
        fail "fmt -i with $fault: $err"
    cmp -s "$W/faulty/table.ini" "$W/messy.ini" || fail "fmt -i with $fault changed the original"
    [ "$(ls -A "$W/faulty")" = table.ini ] || fail "fmt -i with $fault left $(ls -A "$W/faulty")"
done

# Usage: one standard input, never in place, and --check or -i.
for args in "- -" "-i -" "--check -i $W/messy.ini"; do
    # shellcheck disable=SC2086
    "$Q" fmt $args </dev/null >/dev/null 2>&1
    code=$?
    [ "$code" = 2 ] || fail "fmt $args: exit $code, expected 2"
done

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
