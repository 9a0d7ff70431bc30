#!/bin/sh
# The Master File Table scan against the walk of the same NTFS image,
# mounted read-only with ntfs-3g in a mount namespace of its own. Makes the
# image first when it is missing (scripts/make-ntfs-fixture.sh, the scan
# benchmark's tree), which takes a while for a million files. As root.
#
#   bench/table_scan_bench.sh [IMAGE [FILES [ROUNDS]]]
#
# Builds build/release (release, benchmarks on) for table_scan_bench and
# make_scan_tree. With COLD=1 the page cache is dropped before the table
# scan and again before the walk of one extra round, and the CLI's own
# times are printed too.
set -eu
cd "$(dirname "$0")/.."
image="${1:-build/release/bench-1m.img}"
files="${2:-1000000}"
rounds="${3:-3}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOREL_GUI=OFF \
  -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=ON > /dev/null
cmake --build build/release --target table_scan_bench make_scan_tree vantorel-cli
if [ ! -f "$image" ]; then
  MAKE_SCAN_TREE=build/release/bench/make_scan_tree \
    scripts/make-ntfs-fixture.sh tree "$image" 4096 512 4096 "$files"
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
unshare --mount --propagation private sh -eu -c '
  image="$1" rounds="$2"
  mount_point="$(mktemp -d)"
  ntfs-3g -o ro,no_detach "$image" "$mount_point" &
  daemon=$!
  for _ in $(seq 100); do
    mountpoint -q "$mount_point" && break
    sleep 0.1
  done
  build/release/bench/table_scan_bench "$image" "$mount_point" --rounds "$rounds" || status=$?
  if [ "${COLD:-0}" = 1 ]; then
    cli=build/release/cli/vantorel-cli
    sync
    echo 3 > /proc/sys/vm/drop_caches
    /usr/bin/time -f "cold table scan (cli): %e s, %M KiB" "$cli" scan --mft "$image" -o /dev/null
    echo 3 > /proc/sys/vm/drop_caches
    /usr/bin/time -f "cold walk (cli): %e s, %M KiB" "$cli" scan --walk "$mount_point" -o /dev/null
    /usr/bin/time -f "warm table scan (cli): %e s, %M KiB" "$cli" scan --mft "$image" -o /dev/null
    /usr/bin/time -f "warm walk (cli): %e s, %M KiB" "$cli" scan --walk "$mount_point" -o /dev/null
  fi
  umount "$mount_point"
  wait "$daemon"
  rmdir "$mount_point"
  exit "${status:-0}"
' sh "$image" "$rounds"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
