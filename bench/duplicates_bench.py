#!/usr/bin/env python3
"""Times `vantorel-cli duplicates` against jdupes, rdfind, fdupes and rmlint.

    bench/duplicates_bench.py [--build DIR] [--tree DIR] [--repeat N]

Uses a release build (default build-release; configure it with
-DCMAKE_BUILD_TYPE=Release), writes the benchmark tree with
make_duplicate_tree unless it is there already, reads it once so every run
finds it in the page cache, then runs each tool N times (default 3) and
reports the median wall time, its ratio to ours, and whether the tool found
the same duplicate sets (empty files left out: fdupes groups them, the
others do not). Finally the engine's own figures: bytes read and the reading
speed against the MD5 limit of this machine.
"""

import argparse
import json
import os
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
    return [
        ("vantorel-cli", [cli, "duplicates", tree, "--json"], lambda out, _: json.loads(out)),
        ("jdupes", ["jdupes", "-r", "-q", tree], lambda out, _: blank_line_groups(out)),
        ("rdfind", ["rdfind", "-dryrun", "true", tree], lambda _, work: rdfind_groups(work)),
        ("fdupes", ["fdupes", "-r", "-q", tree], lambda out, _: blank_line_groups(out)),
        ("rmlint", ["rmlint", tree], lambda _, work: rmlint_groups(work)),
    ]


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
    parser.add_argument("--tree", default=os.path.join(tempfile.gettempdir(),
                                                       "vantorel-dup-bench"))
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    cli = os.path.join(args.build, "cli", "vantorel-cli")
    if not os.path.isdir(args.tree):
        subprocess.run([os.path.join(args.build, "bench", "make_duplicate_tree"), args.tree],
                       check=True)
    subprocess.run(["sh", "-c", 'find "$1" -type f -exec cat {} + > /dev/null', "sh",
                    args.tree], check=True)

    rows, reference = [], None
    for name, command, parse in tools(cli, args.tree):
        times, groups = [], None
        for _ in range(args.repeat):
            with tempfile.TemporaryDirectory() as work:
                start = time.perf_counter()
                result = subprocess.run(command, cwd=work, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, check=False)
                times.append(time.perf_counter() - start)
                groups = as_sets(parse(result.stdout, work))
        median = statistics.median(times)
        if reference is None:
            reference = (median, groups)
        rows.append((name, median, min(times), len(groups), groups == reference[1]))
        print(f"{name}: {median:.2f} s", file=sys.stderr)

    print(f"| Tool | Median (s) | Best (s) | × vantorel | Groups | Same sets |")
    print(f"|---|---|---|---|---|---|")
    for name, median, best, count, same in rows:
        print(f"| {name} | {median:.2f} | {best:.2f} | {median / reference[0]:.2f} | "
              f"{count} | {'yes' if same else 'NO'} |")
    engine = subprocess.run([os.path.join(args.build, "bench", "duplicate_search_bench"),
                             args.tree], stdout=subprocess.PIPE, text=True, check=True)
    print()
    print(engine.stdout, end="")
    return 0 if all(row[4] for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
