#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelo-query and the stand-in store under bad input, as a hostile or careless user
# gives it: one table of cases, each with its command, its exit code, its whole error
# output and what its output must show. Linux only: it needs /dev/full, FIFOs and
# LD_PRELOAD.
#
#   bad_input_test.sh KELO_QUERY READ_FAULT_SHIM STAND_IN_STORE_TEST SOURCE_DIR STORE
#                     SYSTEM_TABLE (the install's table, where the store looks last)
set -uo pipefail
Q=$1 SHIM=$2 STORE_TEST=$3 STORE=$5 SYSTEM_TABLE=$6
cd "$4" || exit 2
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
# The shim is loaded ahead of a sanitizer's runtime; that is on purpose.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

T=data/devices.ini
S='USB\VID_F1A0&PID_0101&MI_00\6&1A2B3C&0&0000'
D='USB\VID_F1A0&PID_0101'
# Six devices, then two errors past the first 1000 bytes, where the failing disk is.
E=$W/errors-late.ini
{ cat "$T"; printf '[USB\\VID_F1A0&PID_0DDD]\nDeviceTyep = UVC\nSdiSource = TRUE\n'; } >"$E"
mkfifo "$W/fifo" "$W/fifo-written"
timeout 20 sh -c "cat '$T' >'$W/fifo-written'" &
printf '[%s]\nFriendlyName = \033]0;pwned\a\nDeviceType = UVC\nDeviceName = \033[8mhidden\n%s\n%s\n' \
    "$D" $'\033]0;pwned\a = 1' $'[PCI\\VEN_F1A0\033[2J]' >"$W/hostile.ini"
printf '[%s]\nDeviceType = U\0VC\n' "$D" >"$W/nul.ini"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$T"; } >"$W/utf16.ini"
tr '\n' '\r' <"$T" >"$W/cr.ini"
printf '[%s]\nDeviceType = UVC\nStreamEngineName = Cam\xe9ra\n' "$D" >"$W/latin1.ini"
# The stand-in store in a folder without its Tabulor.ini.
mkdir "$W/store" && cp "$STORE" "$W/store/"
# sysfs trees to spoil, copies of the one in git: the stick's capture node video0 (its
# metadata node video1 names the device then), the PCI card's video2.
sysfs() {
    cp -r tests/tools/sysfs/connected "$1"
    stick_node=$1/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/video4linux/video0
}
sysfs "$W/sys-eio"; eio_name=$stick_node/name
sysfs "$W/sys-mem"; rm "$stick_node/name"; ln -s /proc/self/mem "$stick_node/name"
sysfs "$W/sys-fifo"; rm "$stick_node/name"; mkfifo "$stick_node/name"
sysfs "$W/sys-dir"; rm "$stick_node/name"; mkdir "$stick_node/name"
sysfs "$W/sys-node"; rm "$stick_node/name"
mknod "$stick_node/name" c 1 3 2>/dev/null || node_skipped=1
sysfs "$W/sys-links"
ln -s ../../devices/gone "$W/sys-links/class/video4linux/video7"
ln -s video8 "$W/sys-links/class/video4linux/video8"
sysfs "$W/sys-class"; rm -r "$W/sys-class/class/video4linux"; touch "$W/sys-class/class/video4linux"
escape=$'\033]0;pwned\a'
sysfs "$W/sys$escape"; ln -s gone "$W/sys$escape/class/sound/card9"
skipped='kelo-query: note: skipped video0: [^[:cntrl:]]*/video0/name'
printf '[%s]\nDeviceType = UVC\rCaptureFilterName = Cam\n' "$D" >"$W/cr-inside.ini"
{ cat "$T"; printf '\xef\xbb\xbf[USB\\VID_F1A0&PID_0EEE]\nFriendlyName = Joined\n'; } >"$W/joined.ini"
# DEL and C1 controls (NEL, CSI), then a right-to-left override and a line separator.
printf '[%s]\nFriendlyName = a\x7fb\xc2\x85c\xc2\x9b2J\nDeviceType = UVC\n' "$D" >"$W/c1.ini"
printf '[%s]\nFriendlyName = abc\xe2\x80\xaedef\xe2\x80\xa8\nDeviceType = UVC\n' "$D" >"$W/bidi.ini"
# Mostly Chinese, as UTF-16 without a byte order mark.
printf '[%s]\n; 采集卡的设备表，由厂商提供，请勿修改这些内容。\nFriendlyName = 摄像头采集卡高清视频采集设备\n' "$D" |
    iconv -f UTF-8 -t UTF-16LE >"$W/utf16-chinese.ini"
# One FriendlyName of 1 MB.
{ printf '[%s]\nFriendlyName = ' "$D"; head -c 1000000 /dev/zero | tr '\0' n
  printf '\nDeviceType = UVC\n[PCI\\VEN_F1A0]\nFriendlyName = short\n'; } >"$W/wide.ini"
long_id="USB\\VID_F1A0&PID_0102$(head -c 100000 /dev/zero | tr '\0' x)"
# Rewritten in place while it is read (a shim): the reader reads again until the table
# holds still, and refuses one that never does.
rewrite="KELO_REWRITE_FILE=$W/rewritten.ini LD_PRELOAD=$SHIM"
fault="KELO_READ_FAULT_FILE=$E KELO_READ_FAULT_AFTER=1000 LD_PRELOAD=$SHIM"
# The store's test table fails after its first device's StreamEngineName.
store_fault="KELO_READ_FAULT_FILE=tests/stand_in_store/store_test.ini KELO_READ_FAULT_AFTER=120 LD_PRELOAD=$SHIM"
export Q S T E W STORE_TEST eio_name escape long_id
unreadable='kelo-query: cannot read device table'
no_space='kelo-query: cannot write output: No space left on device'
# check's summary line, when its one table could not be read.
none_checked='0 errors, 0 warnings in 1 file \(1 could not be read\)'

failures=0
# row NAME EXIT STDERR STDOUT COMMAND
# STDERR must match the whole error output (an extended regular expression; '' for
# none), STDOUT some part of the output ('' for anything). COMMAND runs in bash.
row() {
    local name=$1 exit=$2 stderr=$3 stdout=$4 command=$5 out err code problems=""
    timeout 20 bash -c "$command" >"$W/out" 2>"$W/err" </dev/null
    code=$?
    out=$(tr '\0' '@' <"$W/out")
    err=$(tr '\0' '@' <"$W/err")
    [ "$code" = "$exit" ] || problems+="  exit code $code, expected $exit"$'\n'
    [[ $err =~ ^($stderr)$ ]] || problems+="  error output: $err"$'\n'
    [ -z "$stdout" ] || [[ $out =~ $stdout ]] || problems+="  output lacks: $stdout"$'\n'
    # Nothing a table holds reaches the terminal as a control character.
    if printf '%s%s' "$out" "$err" | tr -d '\n' | LC_ALL=C grep -q '[[:cntrl:]]'; then
        problems+="  a control character is printed raw"$'\n'
    fi
    if [ -n "$problems" ]; then
        printf 'FAIL %s: %s\n%s' "$name" "$command" "$problems"
        [ -z "$out" ] || printf '  output:\n%s\n' "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

# Output that cannot be written is an error, whichever command wrote it.
row full_disk_query     2 "$no_space" '' '"$Q" --table "$T" "$S" >/dev/full'
row full_disk_json      2 "$no_space" '' '"$Q" --json --table "$T" "$S" >/dev/full'
row full_disk_list      2 "$no_space" '' '"$Q" list --json --table "$T" >/dev/full'
row full_disk_check     2 "8 errors, 0 warnings in 1 file
$no_space" '' '"$Q" check tests/tools/tables/broken.ini >/dev/full'
row closed_output       2 'kelo-query: cannot write output: Bad file descriptor' '' \
    '"$Q" --table "$T" "$S" >&-'
# Anything but a regular file is refused at once: the store would read it a second time.
row pipe_table          2 "$unreadable \"/dev/fd/[0-9]+\": it is not a regular file" '' \
    '"$Q" --table <(cat "$T") "$S"'
row fifo_with_writer    2 "$unreadable \"$W/fifo-written\": it is not a regular file" '' \
    '"$Q" --table "$W/fifo-written" "$S"'
row fifo_for_the_store  2 "$unreadable \"$W/fifo\": it is not a regular file" '' \
    'TABULOR_DEVICE_TABLE="$W/fifo" "$Q" "$S"'
row device_table        2 "$unreadable \"/dev/zero\": it is not a regular file" '' \
    '"$Q" --table /dev/zero "$S"'
row device_check        2 "$unreadable \"/dev/zero\": it is not a regular file
$none_checked" '' \
    '"$Q" check /dev/zero'
# Without --table, the table that the store reads; the store's own answers.
row store_table         0 '' "Table    $T, section \[USB.VID_F1A0&PID_0101\]" \
    'TABULOR_DEVICE_TABLE="$T" "$Q" "$S"'
row store_table_list    0 '' 'Example Capture Pro 4K' 'TABULOR_DEVICE_TABLE="$T" "$Q" list'
# A failing disk: never a partial table, for the tool or the store.
row read_error_check    2 "$unreadable \"$E\": Input/output error
$none_checked" '' "$fault \"\$Q\" check \"\$E\""
row read_error_list     2 "$unreadable \"$E\": Input/output error" '' "$fault \"\$Q\" list --table \"\$E\""
row read_error_query    2 "$unreadable \"$E\": Input/output error" '' "$fault \"\$Q\" --table \"\$E\" \"\$S\""
row read_error_store    0 '' 'PASSED' \
    "$store_fault TABULOR_DEVICE_TABLE=tests/stand_in_store/store_test.ini \"\$STORE_TEST\" --gtest_filter='MissingTable.*'"
row fifo_store_alone    0 '' 'PASSED' \
    'TABULOR_DEVICE_TABLE="$W/fifo" "$STORE_TEST" --gtest_filter="MissingTable.*"'
# Without --table, with no table beside the store and none installed: the install's
# table, which is missing, and how to name one.
row store_without_table 2 "$unreadable \"$SYSTEM_TABLE\": No such file or directory; name a table with --table FILE, or with TABULOR_DEVICE_TABLE" '' \
    'LD_LIBRARY_PATH="$W/store" "$Q" "$S"'
# The connected devices of a spoiled sysfs tree: a device whose attribute cannot be read
# as a sysfs attribute is passed over with the reason, at once; the others are listed.
row sysfs_read_error    0 "$skipped cannot be read: Input/output error" 'Capture Pro 4K' \
    "KELO_READ_FAULT_FILE=\"\$eio_name\" KELO_READ_FAULT_AFTER=0 LD_PRELOAD=$SHIM KELO_SYSFS_ROOT=\"\$W/sys-eio\" \"\$Q\" devices -t \"\$T\""
row sysfs_process_memory 0 "$skipped is a symbolic link, which no attribute is" 'Capture Pro 4K' \
    'KELO_SYSFS_ROOT="$W/sys-mem" "$Q" devices -t "$T"'
row sysfs_fifo          0 "$skipped is a FIFO, not a regular file" 'Capture Pro 4K' \
    'KELO_SYSFS_ROOT="$W/sys-fifo" "$Q" devices -t "$T"'
row sysfs_directory     0 "$skipped is a directory, not a regular file" 'Capture Pro 4K' \
    'KELO_SYSFS_ROOT="$W/sys-dir" "$Q" devices -t "$T"'
if [ -z "${node_skipped:-}" ]; then
    row sysfs_device_node 0 "$skipped is a character device, not a regular file" 'Capture Pro 4K' \
        'KELO_SYSFS_ROOT="$W/sys-node" "$Q" devices -t "$T"'
else
    echo "skip sysfs_device_node: mknod needs root"
fi
# The name turned into a FIFO and back while devices runs, as a hostile process would:
# whichever the tool opens, it never waits (timeout's 124 would show a wait).
sysfs "$W/sys-race"; race_name=$stick_node/name
cp "$race_name" "$W/race-file"; mkfifo "$W/race-fifo"
(
    end=$((SECONDS + 15))
    while [ $SECONDS -lt $end ]; do
        ln -f "$W/race-fifo" "$race_name"; ln -f "$W/race-file" "$race_name"
    done
) &
swapper=$!
row sysfs_attribute_swapped 0 '' '' \
    'for run in $(seq 40); do KELO_SYSFS_ROOT="$W/sys-race" timeout 2 "$Q" devices -t "$T" >/dev/null 2>&1; [ $? -ne 124 ] || exit 1; done'
kill "$swapper"; wait "$swapper" 2>/dev/null
row sysfs_class_links   0 "kelo-query: note: skipped video7: [^[:cntrl:]]*/video7: No such file or directory
kelo-query: note: skipped video8: [^[:cntrl:]]*/video8: Too many levels of symbolic links" 'Capture Pro 4K' \
    'KELO_SYSFS_ROOT="$W/sys-links" "$Q" devices -t "$T"'
row sysfs_class_unreadable 2 "kelo-query: cannot list the capture devices: cannot read [^[:cntrl:]]*/class/video4linux: Not a directory" '' \
    'KELO_SYSFS_ROOT="$W/sys-class" "$Q" devices -t "$T"'
row sysfs_missing_root  2 "kelo-query: cannot list the capture devices: no sysfs tree at $W/none: No such file or directory" '' \
    'KELO_SYSFS_ROOT="$W/none" "$Q" devices -t "$T"'
# The names of the system's folders are shown escaped too.
row sysfs_escaped_root  2 "kelo-query: cannot list the capture devices: no sysfs tree at \\\\x1b\]0;pwned\\\\x07: No such file or directory" '' \
    'KELO_SYSFS_ROOT="$escape" "$Q" devices -t "$T"'
row sysfs_escaped_folder 0 "kelo-query: note: skipped card9: $W/sys\\\\x1b\]0;pwned\\\\x07/class/sound/card9: No such file or directory" 'Capture Pro 4K' \
    'KELO_SYSFS_ROOT="$W/sys$escape" "$Q" devices -t "$T"'
# A hostile table's control bytes are shown escaped, never sent to the terminal.
row control_bytes_check 1 '4 errors, 0 warnings in 1 file' 'hostile.ini:5: error: key "\\x1b\]0;pwned\\x07" holds a control character \(\\x1b\)' \
    '"$Q" check "$W/hostile.ini"'
row control_bytes_list  0 '' '"\\x1b\]0;pwned\\x07" +"UVC".*\[PCI.VEN_F1A0\\x1b\[2J\]' \
    '"$Q" list --table "$W/hostile.ini"'
row control_bytes_query 0 '' 'GetDeviceNickName +"\\x1b\[8mhidden"' \
    '"$Q" --table "$W/hostile.ini" "$S"'
row control_bytes_nearest 1 'kelo-query: no section of "[^"]*" matches "PCI.VEN_F1A0"; nearest: .*\[PCI.VEN_F1A0\\x1b\[2J\].*' '' \
    '"$Q" --table "$W/hostile.ini" "PCI\VEN_F1A0"'
# A NUL would end the value where the library reads it.
row nul_in_value        1 '1 error, 0 warnings in 1 file' 'nul.ini:2: error: line holds a NUL byte' '"$Q" check "$W/nul.ini"'
# Text that is no table's text is refused whole, and no device for the store.
row utf16_check         2 "$unreadable \"$W/utf16.ini\": the table is UTF-16 \(little-endian\) text; save it as UTF-8 or ASCII
$none_checked" '' '"$Q" check "$W/utf16.ini"'
row utf16_query         2 "$unreadable \"$W/utf16.ini\": the table is UTF-16 \(little-endian\) text; save it as UTF-8 or ASCII" '' \
    '"$Q" --table "$W/utf16.ini" "$S"'
row cr_line_ends        2 "$unreadable \"$W/cr.ini\": the table's lines end in CR alone; save it with LF or CRLF line ends
$none_checked" '' '"$Q" check "$W/cr.ini"'
# JSON strings are UTF-8; the bytes of one that was not are given in hexadecimal.
row latin1_json         0 '' $'"value": "Cam\xef\xbf\xbdra",\n *"valueHex": "43616de97261",' '"$Q" --json --table "$W/latin1.ini" "$S"'
row latin1_list_json    0 '' '"deviceType": "UVC"' '"$Q" list --json --table "$W/latin1.ini"'
# A CR alone inside a line, and a second file's byte order mark, named at their lines.
row cr_inside_a_line    1 '1 error, 0 warnings in 1 file' \
    'cr-inside.ini:2: error: "DeviceType" value "UVC\\x0dCaptureFilterName = Cam" holds a control character \(\\x0d\); a CR alone ends no line' \
    '"$Q" check "$W/cr-inside.ini"'
row bom_inside_the_file 1 '2 errors, 0 warnings in 1 file' \
    'joined.ini:[0-9]+: error: line starts with a UTF-8 byte order mark \(\\xef\\xbb\\xbf\)' \
    '"$Q" check "$W/joined.ini"'
row utf16_chinese       2 "$unreadable \"$W/utf16-chinese.ini\": the table is UTF-16 \(little-endian\) text without a byte order mark; save it as UTF-8 or ASCII
$none_checked" '' '"$Q" check "$W/utf16-chinese.ini"'
# What a terminal would act on or hide: escaped in JSON as in text.
row c1_json             0 '' '"friendlyName": "a\\u007fb\\u0085c\\u009b2J"' '"$Q" list --json --table "$W/c1.ini"'
row bidi_text           0 '' '"abc\\xe2\\x80\\xaedef\\xe2\\x80\\xa8" +"UVC"' '"$Q" list --table "$W/bidi.ini"'
row bidi_json           0 '' '"name": "abc\\u202edef\\u2028"' '"$Q" --json --table "$W/bidi.ini" "$S"'
# A 1 MB name is cut to its column, not padded into every row.
row wide_cell_list      0 '' $'^\\[USB.VID_F1A0&PID_0101\\] +"n{62}\xe2\x80\xa6  "UVC"$' \
    '"$Q" list --table "$W/wide.ini" | grep "^.USB"'
row wide_cell_size      0 '' '^[0-9]{3}$' '"$Q" list --table "$W/wide.ini" | wc -c'
# A 100 KB identifier: no suggestion, at once.
row long_identifier     1 'kelo-query: no section of "[^"]*" matches "USB.VID_F1A0&PID_0102x+"' '' \
    '"$Q" --table "$T" "$long_id"'
row rewritten_check     0 '0 errors, 1 warning in 1 file' 'rewritten.ini:5: warning: unknown key "Notes"' \
    "cp \"\$T\" \"\$W/rewritten.ini\" && KELO_REWRITE_WITH=tests/tools/tables/warnings.ini $rewrite \"\$Q\" check \"\$W/rewritten.ini\""
row rewritten_always    2 "$unreadable \"$W/rewritten.ini\": it changed while it was read, 3 times; read it again once it is written
$none_checked" '' \
    "cp \"\$T\" \"\$W/rewritten.ini\" && KELO_REWRITE_TIMES=100 KELO_REWRITE_WITH=tests/tools/tables/warnings.ini $rewrite \"\$Q\" check \"\$W/rewritten.ini\""
row rewritten_store     0 '' 'PASSED' \
    "cp \"\$T\" \"\$W/rewritten.ini\" && KELO_REWRITE_WITH=tests/stand_in_store/store_test.ini TABULOR_DEVICE_TABLE=\"\$W/rewritten.ini\" $rewrite \"\$STORE_TEST\" --gtest_filter='StandInStore.*'"
row rewritten_store_always 0 '' 'PASSED' \
    "cp tests/stand_in_store/store_test.ini \"\$W/rewritten.ini\" && KELO_REWRITE_TIMES=100 KELO_REWRITE_WITH=tests/stand_in_store/store_test.ini TABULOR_DEVICE_TABLE=\"\$W/rewritten.ini\" $rewrite \"\$STORE_TEST\" --gtest_filter='MissingTable.*'"

# Memory in proportion to the table: check prints each finding as it finds it. A
# sanitizer's runtime reserves more address space than any limit here.
if ! ldd "$Q" | grep -q 'lib[at]san'; then
    { echo '[A]'; yes ab | head -n 1000000; } >"$W/junk.ini"
    { echo '[A]'; yes 'k=1' | head -n 1000000; } >"$W/keys.ini"
    { echo '[A]'; yes 'k=1' | head -n 10000000; } >"$W/keys-40MB.ini"
    row bounded_check_json 1 '1000000 errors, 0 warnings in 1 file' '"line": 1000001' \
        'set -o pipefail; ulimit -v 100000; "$Q" check --json "$W/junk.ini" | tail -n 8'
    row bounded_check_keys 1 '999999 errors, 1 warning in 1 file' 'keys.ini:1000001: error: duplicate key "k"' \
        'set -o pipefail; ulimit -v 100000; "$Q" check "$W/keys.ini" | tail -n 1'
    row bounded_list_json  0 '' '"line": 1' \
        'set -o pipefail; ulimit -v 100000; "$Q" list --json --table "$W/junk.ini" | tail -n 12'
    # Out of memory is one line and exit 2, never an abort.
    row out_of_memory      2 'kelo-query: out of memory' '' \
        'ulimit -v 40000; "$Q" check "$W/keys-40MB.ini"'
fi

[ "$failures" -eq 0 ] || { echo "$failures cases failed"; exit 1; }
