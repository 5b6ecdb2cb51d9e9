#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs Windows test executables under wine, headless, in a prefix of their own.
#
#   wine-run.sh PREFIX run EXE [ARG...]   runs EXE; sets the prefix up on first use
#   wine-run.sh PREFIX start              sets the prefix up and keeps a wineserver
#   wine-run.sh PREFIX stop               stops that wineserver
#
# Without a running wineserver each wine start costs seconds; with one, milliseconds.
set -eu
WINEPREFIX=$1
action=$2
shift 2
# -all also keeps Debian's launcher from printing its hint about a missing wine32.
WINEDEBUG=-all
# No Mono or Gecko installer on first start. No sound drivers: a headless run has no
# sound device, and ALSA would print its failure to find one when audio is enumerated.
WINEDLLOVERRIDES="mscoree=;mshtml=;winealsa.drv=;winepulse.drv="
# A UTF-8 locale, whatever the caller's: wine then reads Unix file names, arguments and
# the environment as UTF-8, so that a test's 日本 reaches the program as Unicode.
LC_ALL=C.UTF-8
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES LC_ALL
unset DISPLAY WAYLAND_DISPLAY

set_up_prefix() {
    mkdir -p "$WINEPREFIX"
    (
        # Parallel tests may all find the prefix new; one sets it up.
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            wineboot -i </dev/null >/dev/null 2>&1
            wineserver -w
        fi
    ) 9>"$WINEPREFIX.lock"
}

case $action in
run)
    set_up_prefix
    exec wine "$@"
    ;;
start)
    set_up_prefix
    # A wineserver may be running for this prefix already: left by a run that was
    # interrupted, or started by a wine program run by hand, which ends a few seconds
    # after its last client. "wineserver -p" refuses to start beside it, at once and
    # without a word, which failed the fixture (0.01 s, no output) and with it every
    # test; a server about to end would end under the tests. Stop it, and wait.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    # Wine's own services start with the first program and outlive it. Started by a
    # test, they would hold that test's output pipe open until its timeout.
    wine wineboot </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w
    ;;
*)
    echo "usage: $0 PREFIX run EXE [ARG...] | start | stop" >&2
    exit 2
    ;;
esac
