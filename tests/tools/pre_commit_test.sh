#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The repository's pre-commit hooks, as a repository of tables uses them: Debian's
# pre-commit with the .pre-commit-config.yaml that docs/editors.md shows, pointed at a
# file:// clone of a scratch copy of this repository's .pre-commit-hooks.yaml (there is
# no network), the installed hook run by `git commit`. A broken table fails the commit
# with check's findings; fixed but not laid out, fmt lays it out and fails it; laid out,
# it passes. A table the config does not select is never checked.
#
#   pre_commit_test.sh KELO_QUERY SOURCE_DIR
set -uo pipefail
Q=$(realpath "$1")
cd "$2" || exit 2
S=$(pwd)
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT
export HOME=$W PRE_COMMIT_HOME=$W/cache GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.org
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.org
# The hooks run the kelo-query on PATH, as an installed one is.
mkdir "$W/bin" && ln -s "$Q" "$W/bin/kelo-query"
export PATH=$W/bin:$PATH
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

# The hooks' repository: a scratch copy of the file, committed.
git init -q "$W/hooks" && cp .pre-commit-hooks.yaml "$W/hooks/"
git -C "$W/hooks" add . && git -C "$W/hooks" commit -q -m hooks
rev=$(git -C "$W/hooks" rev-parse HEAD)

# The tables' repository, with the docs' config, its repo and rev pointed at the copy.
git init -q "$W/tables" && cd "$W/tables" || exit 2
sed -n '/^## pre-commit/,$p' "$S/docs/editors.md" | sed -n '/^```yaml$/,/^```$/p' | sed '1d;$d' |
    sed -e "s|repo: .*|repo: file://$W/hooks|" -e "s|rev: .*|rev: $rev|" >.pre-commit-config.yaml
grep -q "id: kelo-query-fmt" .pre-commit-config.yaml || fail "no config in docs/editors.md"
pre-commit install >/dev/null || fail "pre-commit install"

mkdir lab
printf '[USB\\VID_F1A0&PID_0C01]\nFriendlyName = Lab Cam\nDeviceTyep = UVC\n' >lab/devices-lab.ini
# Not a device table by the config's files: pattern, broken as it is.
printf 'loose words\n' >settings.ini
git add . >/dev/null

output=$(git commit -q -m broken 2>&1) && fail "a table with an error was committed"
grep -q "lab/devices-lab.ini:3: error: unknown key \"DeviceTyep\"; did you mean \"DeviceType\"?" \
    <<<"$output" || fail "check's finding not printed: $output"

printf '[USB\\VID_F1A0&PID_0C01]\nFriendlyName=Lab Cam\nDeviceType=UVC\n' >lab/devices-lab.ini
git add lab >/dev/null
output=$(git commit -q -m "not laid out" 2>&1) && fail "a table not laid out was committed"
grep -q "kelo-query fmt.*Failed" <<<"$output" || fail "fmt's hook did not fail: $output"
grep -q "files were modified by this hook" <<<"$output" || fail "fmt changed nothing: $output"
[[ $(cat lab/devices-lab.ini) == $'[USB\\VID_F1A0&PID_0C01]\nFriendlyName = Lab Cam\nDeviceType = UVC' ]] ||
    fail "fmt did not lay the table out: $(cat lab/devices-lab.ini)"

git add lab >/dev/null
output=$(git commit -q -m "laid out" 2>&1) || fail "the laid-out table was refused: $output"
git log --oneline | grep -q "laid out" || fail "no commit"

[[ $failures -eq 0 ]] && echo "pre-commit hooks: all passed"
exit $((failures > 0))
