# Shared by the shell benchmarks: builds the release command line (and, with
# $files set, the scan tree generator and its tree) and times alternating
# runs. Source it after `cd` to the project root.

build=build/release
cli="$build/cli/vantorel-cli"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOREL_GUI=OFF \
  -DVANTOREL_TESTS=OFF >/dev/null
cmake --build "$build" --target vantorel-cli make_scan_tree duplicate_search_bench >/dev/null
if [ -n "${files:-}" ]; then
  tree="${VANTOREL_BENCH_DIR:-/tmp/vantorel-bench}/scan-$files"
  mkdir -p "$(dirname "$tree")"
  [ -d "$tree" ] || "$build/bench/make_scan_tree" "$tree" --files "$files" --seed 1
fi

seconds() { # runs "$@" and prints its wall time in seconds
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# compare RUNS NAME_1 "COMMAND 1" NAME_2 "COMMAND 2" [NAME "COMMAND" ...]:
# warms the cache with one run of each, then runs them in turn RUNS times
# and prints each median and the ratio of the first one's median to each
# other's.
compare() {
  runs_=$1
  shift
  n_=$(($# / 2))
  i_=1
  while [ "$i_" -le "$n_" ]; do
    eval "cmd_=\${$((2 * i_))}"
    sh -c "$cmd_" >/dev/null 2>&1
    : >"/tmp/vantorel-bench-$i_.times"
    i_=$((i_ + 1))
  done
  r_=0
  while [ "$r_" -lt "$runs_" ]; do
    i_=1
    while [ "$i_" -le "$n_" ]; do
      eval "cmd_=\${$((2 * i_))}"
      seconds sh -c "$cmd_" >>"/tmp/vantorel-bench-$i_.times"
      i_=$((i_ + 1))
    done
    r_=$((r_ + 1))
  done
  first_=$(median </tmp/vantorel-bench-1.times)
  i_=1
  while [ "$i_" -le "$n_" ]; do
    eval "name_=\${$((2 * i_ - 1))}"
    median_=$(median <"/tmp/vantorel-bench-$i_.times")
    printf '%-20s %.3f s (median of %s)\n' "$name_:" "$median_" "$runs_"
    i_=$((i_ + 1))
  done
  i_=2
  while [ "$i_" -le "$n_" ]; do
    eval "name_=\${$((2 * i_ - 1))}"
    median_=$(median <"/tmp/vantorel-bench-$i_.times")
    if [ "$n_" -eq 2 ]; then
      label_="ratio:"
    else
      label_="ratio to $name_:"
    fi
    printf '%-20s %.2f\n' "$label_" "$(echo "$first_ / $median_" | bc -l)"
    i_=$((i_ + 1))
  done
}
