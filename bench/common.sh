# Shared by the shell benchmarks: builds the release command line and the
# scan tree generator, makes the generated tree, and times alternating runs.
# Source it after `cd` to the project root with $files set.

build=build/release
cli="$build/cli/vantorel-cli"
tree="${VANTOREL_BENCH_DIR:-/tmp/vantorel-bench}/scan-$files"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOREL_GUI=OFF \
  -DVANTOREL_TESTS=OFF >/dev/null
cmake --build "$build" --target vantorel-cli make_scan_tree >/dev/null
mkdir -p "$(dirname "$tree")"
[ -d "$tree" ] || "$build/bench/make_scan_tree" "$tree" --files "$files" --seed 1

seconds() { # runs "$@" and prints its wall time in seconds
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# compare RUNS NAME_A "COMMAND A" NAME_B "COMMAND B": warms the cache with
# one run of each, then alternates RUNS runs and sets $median_a, $median_b.
compare() {
  runs_=$1 a_=$3 b_=$5
  sh -c "$a_" >/dev/null 2>&1
  sh -c "$b_" >/dev/null 2>&1
  : >/tmp/vantorel-bench-a.times
  : >/tmp/vantorel-bench-b.times
  i_=0
  while [ "$i_" -lt "$runs_" ]; do
    seconds sh -c "$a_" >>/tmp/vantorel-bench-a.times
    seconds sh -c "$b_" >>/tmp/vantorel-bench-b.times
    i_=$((i_ + 1))
  done
  median_a=$(median </tmp/vantorel-bench-a.times)
  median_b=$(median </tmp/vantorel-bench-b.times)
  printf '%-20s %.3f s (median of %s)\n' "$2:" "$median_a" "$runs_"
  printf '%-20s %.3f s (median of %s)\n' "$4:" "$median_b" "$runs_"
  printf '%-20s %.2f\n' "ratio:" "$(echo "$median_a / $median_b" | bc -l)"
}
