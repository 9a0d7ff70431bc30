#!/usr/bin/env python3
"""Times `vantorel-cli scan TREE -o /dev/null` against find, du, ncdu and gdu.

    bench/scan_bench.py [--build DIR] [--files N ...] [--rounds N] [--cold]

Writes each tree with make_scan_tree (200,000 and 1,000,000 small files by
default) unless it is there already, then runs every tool in N interleaved
rounds (default 5), so that a noisy spell of the machine hits every tool
alike, and prints the median wall time, its ratio to ours, and the median
peak memory (also per file, for ours). Warm: one unmeasured run of each tool
first. --cold: the page cache, dentries and inodes are dropped before every
run (writing /proc/sys/vm/drop_caches, which needs root; the script says so
when it cannot). Tools that are not installed are left out.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DROP_CACHES = "/proc/sys/vm/drop_caches"


def tools(cli, tree):
    listed = [
        ("vantorel-cli", [cli, "scan", tree, "-o", "/dev/null"]),
        ("find -printf", ["find", tree, "-type", "f", "-printf", "%s %T@ %p\\n"]),
        ("du -s", ["du", "-s", tree]),
        ("ncdu -0x", ["ncdu", "-0x", "-o", "/dev/null", tree]),
        ("gdu -n", ["gdu", "-n", "-p", tree]),
    ]
    return [tool for tool in listed if tool[0] == "vantorel-cli" or shutil.which(tool[1][0])]


def drop_caches():
    subprocess.run(["sync"], check=True)
    with open(DROP_CACHES, "w", encoding="ascii") as control:
        control.write("3\n")


def can_drop_caches():
    try:
        drop_caches()
        return True
    except OSError:
        return False


def timed(command):
    """(seconds, peak KiB) of one run, its output thrown away."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-o", peak.name, "-f", "%M"] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        seconds = time.perf_counter() - start
        return seconds, int(peak.read().split()[-1])


def bench_tree(cli, tree, files, rounds, cold):
    listed = tools(cli, tree)
    if not cold:
        for _, command in listed:
            timed(command)
    times = {name: [] for name, _ in listed}
    peaks = {name: [] for name, _ in listed}
    for _ in range(rounds):
        for name, command in listed:
            if cold:
                drop_caches()
            seconds, kib = timed(command)
            times[name].append(seconds)
            peaks[name].append(kib)
        print("round: " + ", ".join(f"{n} {times[n][-1]:.2f} s" for n in times), file=sys.stderr)
    ours = statistics.median(times["vantorel-cli"])
    print(f"{files:,} files, {'cold' if cold else 'warm'} cache, median of {rounds} "
          f"interleaved rounds:")
    print()
    print("| Tool | Median (s) | Ours ÷ tool | Peak memory (MiB) |")
    print("|---|---|---|---|")
    for name in times:
        median = statistics.median(times[name])
        memory = statistics.median(peaks[name]) / 1024
        print(f"| {name} | {median:.2f} | {ours / median:.2f} | {memory:.1f} |")
    per_file = statistics.median(peaks["vantorel-cli"]) * 1024 / files
    print()
    print(f"vantorel-cli peak memory: {per_file:.0f} bytes per file")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--build", default=os.path.join(root, "build", "release"))
    parser.add_argument("--files", type=int, nargs="+", default=[200_000, 1_000_000])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cold", action="store_true")
    parser.add_argument("--trees", default=os.path.join(tempfile.gettempdir(), "vantorel-bench"))
    args = parser.parse_args()
    if args.cold and not can_drop_caches():
        print(f"cannot write {DROP_CACHES} here (it needs root): no cold runs", file=sys.stderr)
        return 1

    build = os.path.abspath(args.build)
    cli = os.path.join(build, "cli", "vantorel-cli")
    for files in args.files:
        tree = os.path.join(args.trees, f"scan-{files}")
        if not os.path.isdir(tree):
            os.makedirs(args.trees, exist_ok=True)
            subprocess.run([os.path.join(build, "bench", "make_scan_tree"), tree, "--files",
                            str(files), "--seed", "1"], check=True)
        bench_tree(cli, tree, files, args.rounds, args.cold)
    return 0


if __name__ == "__main__":
    sys.exit(main())
