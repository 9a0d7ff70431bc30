#!/usr/bin/env python3
"""Times `vantorel-cli duplicates` against jdupes and rdfind (and fdupes and
rmlint where installed).

    bench/duplicates_bench.py [--build DIR] [--large] [--tree DIR] [--rounds N]

Uses a release build (default build-release; configure it with
-DCMAKE_BUILD_TYPE=Release), writes the benchmark tree with
make_duplicate_tree unless it is there already (200,000 small files, or with
--large 30 files of 50 to 500 MiB), reads it once so every run finds it in
the page cache, then runs the tools in N interleaved rounds (default 5), so
that a noisy spell of the machine hits every tool alike. Reports the median
wall time and its ratio to ours, the median peak memory, and whether the
tool found the same duplicate sets (empty files left out: fdupes groups
them, the others do not). Tools that are not installed are left out.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def blank_line_groups(text):
    groups, current = [], []
    for line in text.splitlines():
        if line:
            current.append(line)
        elif current:
            groups.append(current)
            current = []
    if current:
        groups.append(current)
    return groups


def rdfind_groups(folder):
    by_id = {}
    with open(os.path.join(folder, "results.txt"), encoding="utf-8") as results:
        for line in results:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split(" ", 7)
            by_id.setdefault(abs(int(fields[1])), []).append(fields[7])
    return list(by_id.values())


def rmlint_groups(folder):
    with open(os.path.join(folder, "rmlint.json"), encoding="utf-8") as report:
        entries = json.load(report)
    by_checksum = {}
    for entry in entries:
        if entry.get("type") == "duplicate_file":
            by_checksum.setdefault(entry["checksum"], []).append(entry["path"])
    return list(by_checksum.values())


def tools(cli, tree):
    """(name, command, how to read its groups from (stdout, work folder))."""
    listed = [
        ("vantorel-cli", [cli, "duplicates", tree, "--json"], lambda out, _: json.loads(out)),
        ("jdupes", ["jdupes", "-r", "-q", tree], lambda out, _: blank_line_groups(out)),
        ("rdfind", ["rdfind", "-dryrun", "true", tree], lambda _, work: rdfind_groups(work)),
        ("fdupes", ["fdupes", "-r", "-q", tree], lambda out, _: blank_line_groups(out)),
        ("rmlint", ["rmlint", tree], lambda _, work: rmlint_groups(work)),
    ]
    return [tool for tool in listed if tool[0] == "vantorel-cli" or shutil.which(tool[1][0])]


def as_sets(groups):
    """The groups as a set of path sets, empty files left out."""
    sets = set()
    for group in groups:
        paths = frozenset(p for p in group if os.path.getsize(p) > 0)
        if len(paths) >= 2:
            sets.add(paths)
    return sets


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--build", default=os.path.join(root, "build-release"))
    parser.add_argument("--large", action="store_true")
    parser.add_argument("--tree")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    name = "vantorel-dup-large" if args.large else "vantorel-dup-bench"
    tree = args.tree or os.path.join(tempfile.gettempdir(), name)

    cli = os.path.join(os.path.abspath(args.build), "cli", "vantorel-cli")
    if not os.path.isdir(tree):
        make = [os.path.join(args.build, "bench", "make_duplicate_tree"), tree]
        subprocess.run(make + (["--large"] if args.large else []), check=True)
    subprocess.run(["sh", "-c", 'find "$1" -type f -exec cat {} + > /dev/null', "sh", tree],
                   check=True)

    listed = tools(cli, tree)
    times = {tool[0]: [] for tool in listed}
    peaks = {tool[0]: [] for tool in listed}
    found = {}
    for _ in range(args.rounds):
        for tool, command, parse in listed:
            with tempfile.TemporaryDirectory() as work:
                with tempfile.NamedTemporaryFile("r") as peak:
                    start = time.perf_counter()
                    result = subprocess.run(
                        ["/usr/bin/time", "-o", peak.name, "-f", "%M"] + command, cwd=work,
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                        check=False)
                    times[tool].append(time.perf_counter() - start)
                    peaks[tool].append(int(peak.read().split()[-1]))
                found[tool] = as_sets(parse(result.stdout, work))
        print("round: " + ", ".join(f"{t} {times[t][-1]:.2f} s" for t in times), file=sys.stderr)

    ours = statistics.median(times["vantorel-cli"])
    print(f"Median of {args.rounds} interleaved rounds on {tree}:")
    print()
    print("| Tool | Median (s) | × vantorel | Peak memory (MiB) | Groups | Same sets |")
    print("|---|---|---|---|---|---|")
    for tool in times:
        median = statistics.median(times[tool])
        memory = statistics.median(peaks[tool]) / 1024
        same = found[tool] == found["vantorel-cli"]
        print(f"| {tool} | {median:.2f} | {median / ours:.2f} | {memory:.1f} | "
              f"{len(found[tool])} | {'yes' if same else 'NO'} |")
    return 0 if all(found[t] == found["vantorel-cli"] for t in found) else 1


if __name__ == "__main__":
    sys.exit(main())
