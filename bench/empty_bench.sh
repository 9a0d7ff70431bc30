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
. bench/common.sh

printf 'tree: %s (%s files, %s folders)\n' "$tree" "$files" "$(find "$tree" -type d | wc -l)"
compare "$runs" "vantorel-cli empty" "$cli empty '$tree'" \
  "find -empty" "find '$tree' -mindepth 1 -type d -empty"
