#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What devices --new pastes, pasted: for the recorded devices (umockdev-run) and for
# sysfs trees whose devices have hostile names (a TAB, ESC and the text "\x1b", a
# 4000-byte name, no name, bytes that are not UTF-8, two devices of one name), each
# section appended to the table it was made for must pass check with no error and
# fmt --check, and a host asking by each pasted FriendlyName must get its section. A
# name that cannot be pasted as it is gets no FriendlyName line, and a note. Linux only.
#
#   devices_new_test.sh KELO_QUERY UMOCKDEV_RUN SOURCE_DIR
set -uo pipefail
Q=$1 RUN=$2
cd "$3" || exit 2
W=$(mktemp -d)
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
trap 'rm -rf "$W"' EXIT

failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

# The table before, as fmt lays it out, so that what follows is the pasted text alone.
"$Q" fmt tests/tools/tables/answers.ini >"$W/table.ini" 2>/dev/null

# paste CASE COMMAND...: runs devices --new under COMMAND, pastes its sections after a
# blank line, and checks the result.
paste_sections() {
    local case=$1
    shift
    local pasted="$W/$case.ini"
    if ! "$@" "$Q" devices --new --table "$W/table.ini" >"$W/$case.new" 2>"$W/$case.err"; then
        fail "$case: devices --new: $(cat "$W/$case.err")"
        return
    fi
    { cat "$W/table.ini"; echo; cat "$W/$case.new"; } >"$pasted"
    "$Q" check "$pasted" >"$W/$case.check" 2>&1 || fail "$case: check: $(cat "$W/$case.check")"
    grep -q ': error: ' "$W/$case.check" && fail "$case: check: $(cat "$W/$case.check")"
    "$Q" fmt --check "$pasted" >/dev/null 2>&1 || fail "$case: fmt --check: not in the canonical layout"
    # Each pasted name answers by name, as the first section of that name: the pasted
    # one, unless a note says that another has the name too.
    local section="" name line
    while IFS= read -r line; do
        case $line in
        '['*']') section=${line#[}; section=${section%]} ;;
        'FriendlyName = '*)
            name=${line#FriendlyName = }
            "$Q" explain --table "$pasted" --by-name "$name" >"$W/$case.answers" 2>&1 ||
                fail "$case: --by-name '$name' finds nothing: $(head -1 "$W/$case.answers")"
            if ! grep -q 'has this name too' <(sed -n "/^\[${section//\\/\\\\}\]$/,/^FriendlyName/p" "$W/$case.new"); then
                grep -qF "in [$section]" "$W/$case.answers" ||
                    fail "$case: --by-name '$name' is not answered by [$section]"
            fi
            ;;
        esac
    done <"$W/$case.new"
}

paste_sections recorded "$RUN" --device tests/tools/umockdev/usb_camera.umockdev \
    --device tests/tools/umockdev/pci_card.umockdev --device tests/tools/umockdev/codec.umockdev --

# The connected tree with the USB device's product string, and the PCI card's node
# name, replaced by hostile names.
hostile() {
    local case=$1 product=$2 card=$3
    local tree="$W/$case.sysfs"
    cp -a tests/tools/sysfs/connected "$tree"
    printf '%s' "$product" >"$tree/devices/pci0000:00/0000:00:14.0/usb1/1-4/product"
    printf '%s' "$card" >"$tree/devices/pci0000:00/0000:00:1c.0/0000:03:00.0/video4linux/video2/name"
    paste_sections "$case" env KELO_SYSFS_ROOT="$tree"
}
hostile tab $'Tab\there' 'Esc\x1b'
hostile escape $'Esc\x1b[31m' $'Cam\x1b'
hostile long "$(printf 'n%.0s' {1..4000})" ''
hostile not_utf8 $'Cam\xff\xfe' $'\xe9'
hostile same_name 'Capture Pro 4K' 'Capture Pro 4K'

# The name a line holds as it is: pasted as it is, the TAB too, and the text "\x1b" as
# that text, never the one for the other.
grep -qxF $'FriendlyName = Tab\there' "$W/tab.new" || fail "tab: the TAB is not pasted as it is"
grep -qxF 'FriendlyName = Esc\x1b' "$W/tab.new" || fail 'tab: the text "\x1b" is not pasted as it is'
# Names no line can hold as they are: no FriendlyName line, a comment and a note instead.
for case in escape long not_utf8; do
    grep -q '^FriendlyName = ' <(sed -n '/^\[USB/,/^DeviceType/p' "$W/$case.new") &&
        fail "$case: a FriendlyName is pasted for a name that would not find its section"
    grep -q '^; FriendlyName left out: ' "$W/$case.new" || fail "$case: no comment says the name is left out"
    grep -q 'kelo-query: note: \[USB[^]]*\]: FriendlyName left out: ' "$W/$case.err" ||
        fail "$case: no note says the name is left out: $(cat "$W/$case.err")"
done
grep -q 'is 4000 bytes long' "$W/long.new" || fail "long: the comment does not say why"
# The PCI card of the long case has an empty name: no blank after the "=".
grep -q ' $' "$W/long.new" && fail "long: a line ends with a blank"
grep -q 'has this name too' "$W/same_name.new" || fail "same_name: no note on the second device of one name"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "devices --new: every pasted section passes check and fmt --check, and answers by its name"
