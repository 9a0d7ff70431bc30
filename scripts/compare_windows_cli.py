#!/usr/bin/env python3
"""Runs vantorel-cli's Linux build and its Windows build (under Wine) on one
generated tree and checks that both give the same catalogue, duplicate groups,
large files and empty folders. Paths are compared after turning the Windows
form (Z:\\tree\\a.txt) into the Linux one; orders that follow the folder
listing are left aside.

Usage: compare_windows_cli.py LINUX_CLI WINDOWS_CLI_EXE
Wine comes from $WINE (default /usr/lib/wine/wine64) with $WINEPREFIX.
"""

import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")


def make_tree(root):
    """Awkward names, copies in different folders, same sizes with different
    bytes, empty files, nested and hidden empty folders, files above and
    below the threshold used."""
    def write(relative, data):
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    for i in range(40):
        folder = f"层{i % 5}/sub {i % 3}"
        write(f"{folder}/file,{i}.txt", f"content {i % 13}\n".encode())
        write(f"{folder}/照片 🎉 {i}.jpg", bytes([i % 7]) * (1000 + i % 4))
    for i in range(6):
        write(f"big/copy{i}.bin", b"B" * (300 * 1024 if i < 3 else 200 * 1024))
    write("big/differs_at_end.bin", b"B" * (300 * 1024 - 1) + b"x")
    write("empties/zero1", b"")
    write("empties/zero2", b"")
    write(".hidden/.dot file", b"content 1\n")
    for folder in ["e/a/b/c", "e/x", "e/.cache", "层0/空"]:
        os.makedirs(os.path.join(root, folder), exist_ok=True)


def windows_form(path):
    return "Z:" + path.replace("/", "\\")


def linux_form(text):
    return text.replace("Z:\\", "/").replace("\\", "/")


def run(command):
    result = subprocess.run(command, capture_output=True, timeout=600)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def catalogue(out, path):
    rows = list(csv.reader(io.StringIO(out.lstrip("\ufeff"), newline="")))
    return rows[0], sorted(tuple(row[:-1]) + (path(row[-1]),) for row in rows[1:])


def duplicate_groups(out, path):
    return sorted(sorted(map(path, group)) for group in json.loads(out))


def duplicate_text(out, path):
    """Groups as (title without its number, members), the summary last."""
    groups, lines = [], out.splitlines()
    for line in lines[:-1]:
        if line.startswith("重复组 "):
            groups.append((line.split(" - ", 1)[1], []))
        else:
            groups[-1][1].append(path(line))
    return sorted((title, sorted(members)) for title, members in groups), lines[-1]


def large_files(out, path):
    """Largest first: the column of sizes is the same whatever order equal
    sizes come in."""
    lines = [line.split("\t") for line in out.splitlines()]
    return [size for size, _ in lines], sorted((size, path(p)) for size, p in lines)


def folders(out, path):
    return sorted(map(path, out.splitlines()))


COMMANDS = [
    ("scan", ["scan"], catalogue),
    ("duplicates --json", ["duplicates", "--json"], duplicate_groups),
    ("duplicates", ["duplicates"], duplicate_text),
    ("large", ["large", "--threshold", "0.25"], large_files),
    ("empty", ["empty"], folders),
]


def main():
    linux_cli, windows_cli = sys.argv[1:3]
    root = tempfile.mkdtemp(prefix="vantorel-compare-")
    try:
        make_tree(root)
        failures = 0
        for name, command, digest in COMMANDS:
            args = command[:1] + [root] + command[1:]
            linux = run([linux_cli] + args)
            windows = run([WINE, windows_cli] + [windows_form(a) if a == root else a for a in args])
            same = (linux[0] == windows[0] and linux[2] == windows[2] and
                    digest(linux[1], str) == digest(windows[1], linux_form))
            print(f"{name}: {'same' if same else 'DIFFERENT'}")
            if not same:
                failures += 1
                print(f"  Linux:   status {linux[0]}, {linux[2]!r}\n{linux[1]}")
                print(f"  Windows: status {windows[0]}, {windows[2]!r}\n{windows[1]}")
        return 1 if failures else 0
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    sys.exit(main())
