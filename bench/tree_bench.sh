#!/bin/sh
# Times `vantorel-cli tree TREE --depth 2` against the scan alone (`large`
# with an infinite threshold: the same scan, nothing selected, nothing
# written) and against `du -d 2 TREE | sort -h`, on the scan benchmark's
# generated tree, warm cache, alternating runs. The folder totals should
# add at most 5 % to the scan. On a busy machine the command that opens
# each round can lose or gain that much by its place alone, so the pair is
# timed again the other way round.
#
#   bench/tree_bench.sh [FILES] [RUNS]
set -eu
cd "$(dirname "$0")/.."
files="${1:-1000000}"
runs="${2:-7}"
. bench/common.sh

printf 'tree: %s (%s files)\n' "$tree" "$files"
compare "$runs" "vantorel-cli tree" "$cli tree '$tree' --depth 2" \
  "scan alone" "$cli large '$tree' --threshold inf" \
  "du -d 2 | sort -h" "du -d 2 '$tree' | sort -h"
compare "$runs" "scan alone" "$cli large '$tree' --threshold inf" \
  "vantorel-cli tree" "$cli tree '$tree' --depth 2"
