#!/bin/sh
# Times `vantorel-cli empty TREE` against `find TREE -mindepth 1 -type d -empty`
# on the scan benchmark's generated tree, warm cache, alternating runs, and
# reports the median ratio. Both read every folder and open each subfolder
# to see whether it is empty.
#
#   bench/empty_bench.sh [FILES] [RUNS]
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
"$cli" empty "$tree" >/dev/null 2>&1
find "$tree" -mindepth 1 -type d -empty >/dev/null

: >/tmp/vantorel-empty-cli.times
: >/tmp/vantorel-empty-find.times
i=0
while [ "$i" -lt "$runs" ]; do
  seconds "$cli" empty "$tree" >>/tmp/vantorel-empty-cli.times
  seconds find "$tree" -mindepth 1 -type d -empty >>/tmp/vantorel-empty-find.times
  i=$((i + 1))
done
cli_median=$(median </tmp/vantorel-empty-cli.times)
find_median=$(median </tmp/vantorel-empty-find.times)
folders=$(find "$tree" -type d | wc -l)

printf 'tree: %s (%s files, %s folders)\n' "$tree" "$files" "$folders"
printf 'vantorel-cli empty: %.3f s (median of %s)\n' "$cli_median" "$runs"
printf 'find -empty:        %.3f s (median of %s)\n' "$find_median" "$runs"
printf 'ratio:              %.2f\n' "$(echo "$cli_median / $find_median" | bc -l)"
