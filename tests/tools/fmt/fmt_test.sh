#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelo-query fmt on tables as maintainers write them: each table of the tree and each
# reader rule's table laid out, then compared by diff with the original (no answer may
# change), laid out again (no byte may change), and checked; -i in place, keeping the
# mode, owner and attributes, and failing on a read-only folder and a full disk (a
# fault shim: root writes through missing write bits) with the original intact;
# refusing what it would harm or may not write (runuser as nobody); a table changed or
# a signal while it writes (the shim). Linux only: LD_PRELOAD.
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

# -i refuses what a new file in the table's place would harm, and what the user may not
# write: exit 2, the reason named, the table and its folder as they were (names, modes,
# owners, times, bytes). Each case makes $F/table.ini, a copy of messy.ini, spoils it
# and runs COMMAND.
snapshot() {
    ls -lAn --time-style=full-iso "$1" | sed 1d
    find "$1" -maxdepth 1 -type f -exec sha256sum {} + | sort
}
fresh() {
    rm -rf "$F" && mkdir -m 777 "$F" && cp "$W/messy.ini" "$F/table.ini"
}
F=$W/refused
chmod 755 "$W"
# refused NAME REASON PATH SET-UP [COMMAND]: COMMAND (fmt -i PATH) runs in bash.
refused() {
    local name=$1 reason=$2 path=$3 before err code
    fresh
    (cd "$F" && eval "$4") || { fail "$name: the set-up failed"; return; }
    before=$(snapshot "$F")
    err=$(cd "$F" && Q=$Q P=$path bash -c "${5:-\"\$Q\" fmt -i \"\$P\"}" 2>&1 </dev/null)
    code=$?
    [ "$code" = 2 ] || fail "$name: exit $code, expected 2"
    [ "$err" = "kelo-query: cannot write \"$path\": $reason" ] || fail "$name: $err"
    [ "$(snapshot "$F")" = "$before" ] || fail "$name: the folder changed: $(ls -lA "$F")"
}
# The tool as nobody runs it: a copy, with the libraries it loads from outside the
# system beside it, in a folder nobody may enter; the build tree may lie in a folder
# only its owner may (a clone in a folder that mktemp -d made).
N=$W/for-nobody
mkdir -m 755 "$N" && cp "$Q" "$N/kelo-query" &&
    ldd "$Q" | awk '$2 == "=>" && $3 ~ /^\// && $3 !~ /^\/(usr|lib)/ {print $3}' | xargs -r cp -t "$N/" &&
    chmod -R a+rX "$N" || fail "cannot copy kelo-query for nobody"
export N
as_nobody='runuser -u nobody -- env LD_LIBRARY_PATH="$N" "$N/kelo-query" fmt -i "$P"'
refused hard_link "it is one of 2 hard links to one file, which a new file in its place would part; write fmt's output over it instead" \
    table.ini 'ln table.ini other.ini'
refused read_only 'it is read-only (mode 0444)' table.ini 'chmod 444 table.ini'
refused fifo 'it is not a regular file' fifo.ini 'mkfifo fifo.ini'
refused directory 'it is a directory' . ':'
refused link_to_directory 'it is a directory' link.ini 'ln -s . link.ini'
refused missing 'No such file or directory' none.ini ':'
refused link_loop 'Too many levels of symbolic links' loop.ini 'ln -s loop.ini loop.ini'
# /dev/stdin names what fmt was handed, here table.ini, which was not named.
refused standard_input 'it leads through /proc to a file held open, as /dev/stdin does; give the file'"'"'s own path' \
    /dev/stdin ':' '"$Q" fmt -i "$P" <table.ini'
refused descriptor 'it leads through /proc to a file held open, as /dev/stdin does; give the file'"'"'s own path' \
    /proc/self/fd/3 ':' '"$Q" fmt -i "$P" 3<table.ini'
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null; then
    # A user who may write the folder but not the file, or not give a new file the
    # file's owner: the owner would change.
    refused others_file_in_open_folder 'you may not write it: Permission denied' table.ini \
        ':' "$as_nobody"
    refused others_writable_file "cannot give the temporary file the file's owner and group: Operation not permitted" \
        table.ini 'chmod 666 table.ini' "$as_nobody"
    refused own_read_only_file 'it is read-only (mode 0444)' table.ini \
        'chown nobody table.ini && chmod 444 table.ini' "$as_nobody"
else
    echo "note: the cases of another user are skipped: they need root and runuser"
fi

# -i keeps what the file is besides its bytes: its owner, its mode with the set-user-ID,
# set-group-ID and sticky bits, extended attributes and an ACL; and it writes through
# a link whose path is longer than PATH_MAX once followed, and a name of 250 bytes.
fresh
chown nobody:nogroup "$F/table.ini"
chmod 7640 "$F/table.ini"
setfattr -n user.reviewed -v yes "$F/table.ini" && setfattr -n trusted.origin -v lab "$F/table.ini" &&
    setfacl -m u:root:r,m::r "$F/table.ini" || fail "cannot set attributes for fmt -i to keep"
attributes() {
    (cd "$F" && stat -c '%a %U:%G' table.ini && getfattr -d -m - table.ini && getfacl table.ini) 2>&1
}
before=$(attributes)
"$Q" fmt -i "$F/table.ini" || fail "fmt -i of a file with attributes failed"
cmp -s "$F/table.ini" "$W/messy.ini.fmt" || fail "fmt -i of a file with attributes wrote other bytes"
[ "$(attributes)" = "$before" ] || fail "fmt -i lost attributes: $(attributes), not $before"
[ "$(ls -A "$F")" = table.ini ] || fail "fmt -i left $(ls -A "$F")"
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null; then
    fresh
    chown nobody:nogroup "$F/table.ini" && chmod 6664 "$F/table.ini"
    P=$F/table.ini bash -c "$as_nobody" || fail "fmt -i of a user's own file failed"
    [ "$(stat -c '%a %U:%G' "$F/table.ini")" = "6664 nobody:nogroup" ] ||
        fail "fmt -i of a user's own file: $(stat -c '%a %U:%G' "$F/table.ini")"
fi
# Three links of 2,000 bytes each, to a table 6,000 bytes deep.
fresh
part=$(printf '%0200d/' 1 2 3 4 5 6 7 8 9 10)
(cd "$F" && mkdir -p "$part" && cd "$part" && mkdir -p "$part" && cd "$part" && mkdir -p "$part" &&
    cp "$W/messy.ini" "$part/table.ini" && ln -s "${part}table.ini" link3.ini) &&
    (cd "$F/$part" && ln -s "${part}link3.ini" link2.ini) && ln -s "${part}link2.ini" "$F/link.ini" ||
    fail "cannot make a table past PATH_MAX"
"$Q" fmt -i "$F/link.ini" || fail "fmt -i through links past PATH_MAX failed"
[ -L "$F/link.ini" ] && (cd "$F/$part/$part" && [ -L link3.ini ] && cd "$part" &&
    cmp -s table.ini "$W/messy.ini.fmt") || fail "fmt -i through links past PATH_MAX"
fresh
long=$(printf 'n%.0s' {1..246}).ini
cp "$W/messy.ini" "$F/$long"
"$Q" fmt -i "$F/$long" && cmp -s "$F/$long" "$W/messy.ini.fmt" || fail "fmt -i of a 250-byte name"
[ "$(ls -A "$F" | wc -l)" = 2 ] || fail "fmt -i of a 250-byte name left $(ls -A "$F")"

# Changed while fmt writes (a shim runs a command at its first write): a section
# appended, or only the time of last writing, is refused with the change kept; a link
# re-pointed leaves the file it led to, which was read, the one written.
changed() {
    local name=$1 command=$2 expected=$3 err code
    fresh
    cp "$W/messy.ini" "$F/other.ini"
    ln -s table.ini "$F/link.ini"
    err=$(KELO_WRITE_FAULT=RUN KELO_WRITE_FAULT_DIR=$F KELO_WRITE_FAULT_RUN="cd '$F' && $command" \
        LD_PRELOAD=$SHIM "$Q" fmt -i "$F/link.ini" 2>&1)
    code=$?
    if [ "$expected" = written ]; then
        [ "$code" = 0 ] && cmp -s "$F/table.ini" "$W/messy.ini.fmt" || fail "$name: exit $code, $err"
    else
        [ "$code" = 2 ] && [ "$err" = "kelo-query: cannot write \"$F/link.ini\": $expected" ] ||
            fail "$name: exit $code, $err"
    fi
    cmp -s "$F/other.ini" "$W/messy.ini" || fail "$name: another file was written"
    [ "$(ls -A "$F" | tr '\n' ' ')" = "link.ini other.ini table.ini " ] || fail "$name left $(ls -A "$F")"
}
changed appended 'printf "[PCI\\\\VEN_F1A0&DEV_0C02]\\n" >>table.ini' 'it changed while it was laid out; lay it out again'
changed touched 'touch -d 2001-01-01 table.ini' 'it changed while it was laid out; lay it out again'
changed replaced 'cp other.ini new.ini && mv new.ini table.ini' 'it was moved or replaced while it was laid out; lay it out again'
changed link_repointed 'ln -sfn other.ini link.ini' written
grep -q 'DEV_0C02' "$F/table.ini" 2>/dev/null && fail "changed: the appended section is lost"

# Whether the file system of the folder $1 makes unnamed files (O_TMPFILE).
unnamed_files() {
    python3 -c 'import os, sys; os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY, 0o600))' \
        "$1" 2>/dev/null
}

# A signal while fmt -i waits in a write (a shim) or at the rename: the process ends by
# it and no temporary file is left, named or not (NO_TMPFILE: a file system without
# unnamed files, where the temporary file has a name from the start). SIGKILL runs no
# code of the process: only an unnamed temporary file, which goes with its descriptor,
# leaves nothing, so where the folder's file system makes none the case is skipped.
command -v python3 >/dev/null || fail "python3 is needed to ask the file system for unnamed files"
for stall in "TERM STALL" "TERM NO_TMPFILE,STALL" "INT NO_TMPFILE,STALL" "HUP STALL_RENAME" \
    "TERM STALL_RENAME" "KILL STALL"; do
    read -r signal faults <<<"$stall"
    fresh
    if [ "$signal" = KILL ] && ! unnamed_files "$F"; then
        printf 'SKIP SIG%s with %s: %s, a %s file system, makes no unnamed files (O_TMPFILE), ' \
            "$signal" "$faults" "$F" "$(stat -f -c %T "$F")"
        printf 'so a killed fmt -i leaves its named temporary file\n'
        continue
    fi
    rm -f "$W/stalled"
    KELO_WRITE_FAULT=$faults KELO_WRITE_FAULT_DIR=$F KELO_WRITE_STALL_MARK=$W/stalled LD_PRELOAD=$SHIM \
        env --default-signal=INT "$Q" fmt -i "$F/table.ini" 2>/dev/null &
    pid=$!
    for _ in $(seq 400); do [ -e "$W/stalled" ] && break; sleep 0.05; done
    [ -e "$W/stalled" ] || fail "SIG$signal with $faults: fmt -i never reached the stall"
    kill -"$signal" "$pid"
    { wait "$pid"; } 2>/dev/null
    code=$?
    [ "$code" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal with $faults: exit $code"
    [ "$(ls -A "$F")" = table.ini ] || fail "SIG$signal with $faults left $(ls -A "$F")"
    cmp -s "$F/table.ini" "$W/messy.ini" || fail "SIG$signal with $faults changed the table"
done

# Usage: one standard input, never in place, and --check or -i.
for args in "- -" "-i -" "--check -i $W/messy.ini"; do
    # shellcheck disable=SC2086
    "$Q" fmt $args </dev/null >/dev/null 2>&1
    code=$?
    [ "$code" = 2 ] || fail "fmt $args: exit $code, expected 2"
done

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
