#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kelo-query diff and fmt at size, on Linux and on the Windows build under wine, in one
# run: each shape of generated table (kelo-make-table) at a tenth of its size and at
# its size, with each command's time and peak resident size, the time ratio of the
# large to the small on each platform (goal at most 12), and Windows against Linux on
# the large (goal at most 5). docs/performance.md records the figures.
#
# Usage: scripts/size_figures.sh [LINUX_BUILD] [WINDOWS_BUILD]
#   (default build/linux and build/windows-x64, both built; without the second, Linux only)
# Under wine the peak includes wine's own libraries, some 50 MB; the bounded-memory
# tests (table_size_*) measure past the process's start.
set -euo pipefail
cd "$(dirname "$0")/.."

linux="${1:-build/linux}"
windows="${2:-build/windows-x64}"
query="$linux/tools/kelo-query/kelo-query"
make_table="$linux/generated_tables/kelo-make-table"
query_exe="$windows/tools/kelo-query/kelo-query.exe"
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
tables=$(mktemp -d)
prefix="$tables/wine-prefix"
with_wine=false
[ -f "$query_exe" ] && with_wine=true
cleanup() {
    if $with_wine; then windows/toolchain/wine-run.sh "$prefix" stop || true; fi
    rm -rf "$tables"
}
trap cleanup EXIT
if $with_wine; then windows/toolchain/wine-run.sh "$prefix" start; fi

# Seconds and peak KB of one run: "SECONDS KB".
measure() {
    /usr/bin/time -f "%e %M" -o "$tables/time" "$@" >/dev/null 2>&1 || true
    tail -1 "$tables/time"
}

# shape small-size command...: the command gets the tables of the size in place of SIZE.
: > "$tables/empty.ini"
printf '%-28s %8s %10s %10s %10s %10s\n' shape size linux_s linux_MB wine_s wine_MB
run_shape() {
    local shape=$1 small=$2
    shift 2
    local -A seconds
    for size in "$small" "$((small * 10))"; do
        local command=("${@//SIZE/$size}")
        local line
        line=$(measure "$query" "${command[@]}")
        local wine_line="- -"
        if $with_wine; then
            wine_line=$(measure windows/toolchain/wine-run.sh "$prefix" run "$query_exe" "${command[@]}")
        fi
        read -r ls lk <<<"$line"
        read -r ws wk <<<"$wine_line"
        seconds[linux$size]=$ls
        seconds[wine$size]=$ws
        printf '%-28s %8s %10s %10s %10s %10s\n' "$shape" "$size" "$ls" "$((lk / 1024))" "$ws" \
            "$([ "$wk" = - ] && echo - || echo $((wk / 1024)))"
    done
    local large=$((small * 10))
    awk -v s="${seconds[linux$small]}" -v l="${seconds[linux$large]}" \
        -v ws="${seconds[wine$small]}" -v wl="${seconds[wine$large]}" -v shape="$shape" 'BEGIN {
        r = s > 0 ? l / s : 0
        line = sprintf("%-28s time_ratio linux %.1f", shape, r)
        if (ws != "-" && ws > 0) line = line sprintf(", wine %.1f; wine/linux %.1f", wl / ws, wl / l)
        print line
    }'
}

for n in 5359 53590; do "$make_table" real "$n" "$tables/real$n.ini"; done
for n in 5359 53590; do "$make_table" messed "$n" "$tables/messed$n.ini"; done
for n in 10000 100000; do "$make_table" real "$n" "$tables/sections$n.ini"; done
for n in 5000 50000; do "$make_table" latency "$n" "$tables/latency$n.ini"; done
"$make_table" real 7000 "$tables/file.ini"
for n in $(seq 1 30); do cp "$tables/file.ini" "$tables/file$n.ini"; done
for n in 3 30; do
    files=()
    for f in $(seq 1 "$n"); do files+=("$tables/file$f.ini"); done
    printf '%s\n' "${files[@]}" > "$tables/files$n"
done

run_shape "diff --json, empty vs real" 5359 diff --json "$tables/empty.ini" "$tables/realSIZE.ini"
run_shape "fmt, messed-up copy" 5359 fmt "$tables/messedSIZE.ini"
run_shape "fmt, sections" 10000 fmt "$tables/sectionsSIZE.ini"
run_shape "fmt, one Latency's fields" 5000 fmt "$tables/latencySIZE.ini"
# Many files: 3 and 30 of 1.7 MB.
printf '%-28s %8s %10s %10s %10s %10s\n' "(fmt over files: 3, then 30)" "" "" "" "" ""
for n in 3 30; do
    mapfile -t files < "$tables/files$n"
    line=$(measure "$query" fmt "${files[@]}")
    wine_line="- -"
    if $with_wine; then
        wine_line=$(measure windows/toolchain/wine-run.sh "$prefix" run "$query_exe" fmt "${files[@]}")
    fi
    read -r ls lk <<<"$line"
    read -r ws wk <<<"$wine_line"
    printf '%-28s %8s %10s %10s %10s %10s\n' "fmt, files" "$n" "$ls" "$((lk / 1024))" "$ws" \
        "$([ "$wk" = - ] && echo - || echo $((wk / 1024)))"
done
