#!/bin/sh
# Times the duplicate search on one pair of identical large files against
# reading both once with `cat` and against `jdupes`, in one run, alternating,
# warm cache; then prints what the search read and put through MD5.
#
#   bench/large_pair_bench.sh [GIB] [RUNS]
#
# The files (GIB GiB each, default 4) are sparse, so the page cache holds
# them whatever their size and the times are of reading, comparing and
# hashing, not of the disk.
set -eu
cd "$(dirname "$0")/.."
gib="${1:-4}"
runs="${2:-3}"
. bench/common.sh

pair="${VANTOREL_BENCH_DIR:-/tmp/vantorel-bench}/pair-${gib}G"
mkdir -p "$pair"
for name in a.bin b.bin; do
  [ -f "$pair/$name" ] || truncate -s "${gib}G" "$pair/$name"
done

printf 'pair: %s (2 sparse files of %s GiB)\n' "$pair" "$gib"
compare "$runs" "vantorel-cli" "$cli duplicates '$pair'" \
  "cat both" "cat '$pair/a.bin' '$pair/b.bin' >/dev/null" \
  "jdupes" "jdupes -r -q '$pair'"
"$build/bench/duplicate_search_bench" "$pair" | sed -n '3p'
