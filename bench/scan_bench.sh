#!/bin/sh
# Times `vantorel-cli scan TREE -o /dev/null` against
# `find TREE -type f -printf ...` on the same generated tree, warm cache,
# alternating runs, and reports the median ratio and the CLI's peak memory.
#
#   bench/scan_bench.sh [FILES] [RUNS]
set -eu
cd "$(dirname "$0")/.."
files="${1:-200000}"
runs="${2:-7}"
build=build/release
tree="${VANTOREL_BENCH_DIR:-/tmp/vantorel-bench}/scan-$files"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOREL_GUI=OFF \
  -DVANTOREL_TESTS=OFF >/dev/null
cmake --build "$build" --target vantorel-cli make_scan_tree >/dev/null
mkdir -p "$(dirname "$tree")"
[ -d "$tree" ] || "$build/bench/make_scan_tree" "$tree" --files "$files" --seed 1

cli="$build/cli/vantorel-cli"
seconds() { # runs "$@" and prints its wall time in seconds
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Warm the cache.
"$cli" scan "$tree" -o /dev/null 2>/dev/null
find "$tree" -type f -printf '%s %T@ %p\n' >/dev/null

: >/tmp/vantorel-scan-cli.times
: >/tmp/vantorel-scan-find.times
i=0
while [ "$i" -lt "$runs" ]; do
  seconds "$cli" scan "$tree" -o /dev/null >>/tmp/vantorel-scan-cli.times
  seconds find "$tree" -type f -printf '%s %T@ %p\n' >>/tmp/vantorel-scan-find.times
  i=$((i + 1))
done
cli_median=$(median </tmp/vantorel-scan-cli.times)
find_median=$(median </tmp/vantorel-scan-find.times)
peak_kib=$(/usr/bin/time -v "$cli" scan "$tree" -o /dev/null 2>&1 >/dev/null |
  awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')

printf 'tree: %s (%s files)\n' "$tree" "$files"
printf 'vantorel-cli scan: %.3f s (median of %s)\n' "$cli_median" "$runs"
printf 'find -printf:      %.3f s (median of %s)\n' "$find_median" "$runs"
printf 'ratio:             %.2f\n' "$(echo "$cli_median / $find_median" | bc -l)"
printf 'peak memory:       %.1f MiB\n' "$(echo "$peak_kib / 1024" | bc -l)"
