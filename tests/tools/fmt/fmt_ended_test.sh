#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelo-query.exe fmt -i under wine, ended while it writes its temporary file: by Ctrl-C
# (wine turns SIGINT into the console's Ctrl-C), by a closed terminal (SIGHUP), by
# SIGTERM, and killed outright (SIGKILL: no code of the process runs, as with
# TerminateProcess). Each time the system must remove the temporary file, and the table
# must be as it was. The write fault shim, a Linux library loaded into wine's process
# (wine writes a Windows program's files with write()), stalls the first write to a
# file of the folder. Also a whole fmt -i, which must replace the table and leave
# nothing else.
#
#   fmt_ended_test.sh WRITE_FAULT_SHIM SOURCE_DIR RUNNER... KELO_QUERY
set -uo pipefail
SHIM=$1
cd "$2" || exit 2
shift 2
Q=("$@")
W=$(mktemp -d)
W=$(realpath "$W")
trap 'rm -rf "$W"' EXIT

failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

printf '; devices\n\n\n[USB\\VID_F1A0&PID_0101]\n\n  StreamEngineName=Cam  \n[PCI\\VEN_F1A0&DEV_0C01]\nStillPinInfo= 3\n' \
    >"$W/messy.ini"
"${Q[@]}" fmt "$W/messy.ini" 2>/dev/null >"$W/messy.ini.fmt" || fail "fmt: exit $?"
cmp -s "$W/messy.ini" "$W/messy.ini.fmt" && fail "fmt: the messy table is laid out already"

F=$W/folder
fresh() {
    rm -rf "$F"
    mkdir "$F"
    cp "$W/messy.ini" "$F/table.ini"
}

listing() { ls -A "$F" | tr '\n' ' '; }

# Waits, a while at most, for the folder to hold the table alone: wine's server closes
# an ended process's handles, and removes what they mark, a moment after the end.
only_the_table() {
    for _ in $(seq 200); do
        [ "$(ls -A "$F")" = table.ini ] && return 0
        sleep 0.05
    done
    return 1
}

fresh
"${Q[@]}" fmt -i "$F/table.ini" 2>/dev/null || fail "fmt -i: exit $?"
cmp -s "$F/table.ini" "$W/messy.ini.fmt" || fail "fmt -i: the table is not its layout"
[ "$(ls -A "$F")" = table.ini ] || fail "fmt -i left $(listing)"

# A signal and the exit status it gives; wine ends a process on Ctrl-C with status 0.
for ending in "INT any" "HUP 129" "TERM 143" "KILL 137"; do
    read -r signal expected <<<"$ending"
    fresh
    rm -f "$W/stalled"
    KELO_WRITE_FAULT=STALL KELO_WRITE_FAULT_DIR=$F KELO_WRITE_STALL_MARK=$W/stalled LD_PRELOAD=$SHIM \
        env --default-signal=INT "${Q[@]}" fmt -i "$F/table.ini" 2>/dev/null &
    pid=$!
    for _ in $(seq 400); do [ -e "$W/stalled" ] && break; sleep 0.05; done
    if [ ! -e "$W/stalled" ]; then
        fail "SIG$signal: fmt -i never reached the stall"
        kill -KILL "$pid"
        { wait "$pid"; } 2>/dev/null
        continue
    fi
    compgen -G "$F/table.ini.kelo-fmt-*" >/dev/null ||
        fail "SIG$signal: no temporary file while fmt -i writes: $(listing)"
    kill -"$signal" "$pid"
    { wait "$pid"; } 2>/dev/null
    code=$?
    [ "$expected" = any ] || [ "$code" = "$expected" ] || fail "SIG$signal: exit $code"
    only_the_table || fail "SIG$signal left $(listing)"
    cmp -s "$F/table.ini" "$W/messy.ini" || fail "SIG$signal changed the table"
done

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
