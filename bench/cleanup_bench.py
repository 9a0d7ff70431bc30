#!/usr/bin/env python3
"""Times `vantorel-cli cleanup temp_files --yes` emptying a generated temp
folder, for one or more builds of the command line in interleaved rounds.

    bench/cleanup_bench.py CLI [CLI...] [--files N] [--rounds R]

The temp folder of a fixture drive gets N files (default 100,000) in
folders of 100, two levels deep; --temp names it (TEMP and TMP for builds
from before that option). Prints the median of each build and its ratio to
the first one given.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def make_temp_folder(temp, files):
    for start in range(0, files, 100):
        folder = os.path.join(temp, f"t{start // 10000}", f"f{start // 100}")
        os.makedirs(folder, exist_ok=True)
        for i in range(start, min(start + 100, files)):
            with open(os.path.join(folder, f"{i}.tmp"), "wb") as out:
                out.write(b"x" * 64)


def names_temp_folder(cli):
    """Whether this build's cleanup takes the temp folder as --temp."""
    usage = subprocess.run([cli, "cleanup", "--no-such-option"], capture_output=True,
                           text=True, check=False)
    return "--temp" in usage.stdout + usage.stderr


def run_once(cli, files):
    drive = tempfile.mkdtemp(prefix="vantorel-cleanup-bench-")
    try:
        temp = os.path.join(drive, "temp")
        make_temp_folder(temp, files)
        # Builds before --temp read TEMP and TMP with --drive.
        env = dict(os.environ, TEMP=temp, TMP=temp)
        command = [cli, "cleanup", "temp_files", "--yes", "--drive", drive]
        if names_temp_folder(cli):
            command += ["--temp", temp]
        started = time.monotonic()
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=False)
        elapsed = time.monotonic() - started
        if os.listdir(temp):
            raise SystemExit(f"{cli}: the temp folder was not emptied")
        return elapsed
    finally:
        shutil.rmtree(drive, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("clis", nargs="+")
    parser.add_argument("--files", type=int, default=100_000)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    times = {cli: [] for cli in args.clis}
    for _ in range(args.rounds):
        for cli in args.clis:
            times[cli].append(run_once(cli, args.files))
    first = statistics.median(times[args.clis[0]])
    for cli in args.clis:
        median = statistics.median(times[cli])
        print(f"{median:7.2f} s  ({median / first:.2f})  {cli}")


if __name__ == "__main__":
    main()
