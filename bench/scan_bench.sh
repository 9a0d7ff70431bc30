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
. bench/common.sh

printf 'tree: %s (%s files)\n' "$tree" "$files"
compare "$runs" "vantorel-cli scan" "$cli scan '$tree' -o /dev/null" \
  "find -printf" "find '$tree' -type f -printf '%s %T@ %p\n'"
peak_kib=$(/usr/bin/time -v "$cli" scan "$tree" -o /dev/null 2>&1 >/dev/null |
  awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
printf '%-20s %.1f MiB\n' "peak memory:" "$(echo "$peak_kib / 1024" | bc -l)"
