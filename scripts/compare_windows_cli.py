#!/usr/bin/env python3
"""Runs vantorel-cli's Linux build and its Windows build (under Wine) on one
generated tree and checks that both give the same catalogue, duplicate groups,
large files and empty folders. Paths are compared after turning the Windows
form (Z:\\tree\\a.txt) into the Linux one; orders that follow the folder
listing are left aside.

Usage: compare_windows_cli.py LINUX_CLI WINDOWS_CLI_EXE
Wine comes from $WINE (default /usr/lib/wine/wine64) with $WINEPREFIX. The
tree holds names that Windows' old path rules would change ("x.", "x ",
"nul", "con.txt") beside the names they would turn into, a path past 260
characters, and links to folders made from the Linux side (one a loop), as
on a share a Linux machine serves; the Windows side scans it once as Z:\...
and once in the device form \\.\Z:\... . cleanup and analyze run on a
fixture drive that Wine maps as Y:, whose Temp holds such a link too, and
duplicates --keep first --delete on a copy of the tree for each system and
spelling. Set TZ to compare the time texts in another time zone.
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
    # Names that Windows' old path rules would change: a trailing dot or
    # space, device names. Each has a namesake those rules would reach
    # instead, with other bytes; p. and q, "sp " and sp are copies.
    for name, data in [("x.", b"dot"), ("x", b"plain!"), ("x ", b"space"), ("nul", b"n"),
                       ("con.txt", b"con"), ("aux.json", b"{}"), ("p.", b"same pq"),
                       ("q", b"same pq"), ("sp ", b"same sp"), ("sp", b"same sp"),
                       ("d./in.txt", b"in the dotted folder"), ("d/in.txt", b"other")]:
        write("names/" + name, data)
    # A path past 260 characters.
    write("/".join(["long" + "n" * 96] * 3) + "/deep.txt", b"deep")
    # Links to folders, made from the Linux side: never walked.
    os.makedirs(os.path.join(root, "links"))
    os.symlink(".", os.path.join(root, "links", "loop"))
    os.symlink("../big", os.path.join(root, "links", "big"))


def windows_form(path):
    return "Z:" + path.replace("/", "\\")


def device_form(path):
    return "\\\\.\\" + windows_form(path)


def linux_form(text):
    # A root typed in the device form is kept in the extended form.
    return text.replace("\\\\?\\Z:\\", "/").replace("Z:\\", "/").replace("\\", "/")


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


def compare(name, linux, windows, digest, to_linux, err_digest=None):
    err_digest = err_digest or (lambda err, _: err)
    same = (linux[0] == windows[0] and
            err_digest(linux[2], str) == err_digest(windows[2], to_linux) and
            digest(linux[1], str) == digest(windows[1], to_linux))
    print(f"{name}: {'same' if same else 'DIFFERENT'}")
    if not same:
        print(f"  Linux:   status {linux[0]}, {linux[2]!r}\n{linux[1]}")
        print(f"  Windows: status {windows[0]}, {windows[2]!r}\n{windows[1]}")
    return same


def files_left(root):
    return sorted(os.path.relpath(os.path.join(folder, name), root)
                  for folder, _, names in os.walk(root) for name in names)


def make_drive(root):
    """A fixture drive for the cleanup and the analysis: temp, update and
    log folders with awkward names, and main folders of known sizes."""
    def write(relative, data):
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for name in ["a.tmp", "keep.log.", "x ", "nul", "sub/deep.tmp"]:
        write("Temp/" + name, b"junk")
    write("Windows/SoftwareDistribution/Download/update.cab", b"12345")
    write("Users/me/a.bin", b"1234")
    # A link in the temp folder to the user's files, made from the Linux side.
    os.symlink("../Users/me", os.path.join(root, "Temp", "docs"))
    write("ProgramData/c.bin", b"12345678")


def drive_commands(linux_cli, windows_cli, work):
    """cleanup and analyze on a fixture drive that Wine maps as Y:."""
    linux_drive, windows_drive = (os.path.join(work, side) for side in ("drive-l", "drive-w"))
    for drive in (linux_drive, windows_drive):
        make_drive(drive)
    letter = os.path.join(os.environ["WINEPREFIX"], "dosdevices", "y:")
    if os.path.lexists(letter):
        os.remove(letter)
    os.symlink(windows_drive, letter)
    try:
        ok = True
        for name, args in [("cleanup (preview)", ["cleanup", "temp_files", "windows_update"]),
                           ("cleanup --yes", ["cleanup", "temp_files", "windows_update", "--yes"]),
                           ("cleanup (list)", ["cleanup"])]:
            linux = run([linux_cli] + args + ["--drive", linux_drive])
            windows = run([WINE, windows_cli] + args + ["--drive", "Y:"])
            to_linux = lambda text: text.replace("Y:\\", linux_drive + "/").replace("\\", "/")
            digest = lambda out, path: sorted(path(line) for line in out.splitlines())
            ok &= compare(name, linux, windows, digest, to_linux, digest)
        ok &= files_left(linux_drive) == files_left(windows_drive)
        linux = run([linux_cli, "analyze", linux_drive])
        windows = run([WINE, windows_cli, "analyze", "Y:"])  # a bare drive is its root
        ok &= compare("analyze", linux, windows, lambda out, _: out.splitlines()[1:], str)
        return ok
    finally:
        os.remove(letter)


def make_chain_tree(root):
    """Copies one folder deeper each: the walk meets a folder's files before
    those of its subfolder on both systems, while the order of names within
    a folder is the file system's. So "first" is the same copy on both."""
    def write(relative, data):
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    for depth, folder in enumerate(("", "深 1", "深 1/deeper 2")):
        write(os.path.join(folder, "same.txt"), b"the same text\n")
        write(os.path.join(folder, ("p.", "q", "r.")[depth]), b"dot")
        write(os.path.join(folder, ("sp ", "sp", "sp  ")[depth]), b"space")
        write(os.path.join(folder, ("nul", "con.txt", "aux.json")[depth]), b"device")
        write(os.path.join(folder, f"big {depth}.bin"), bytes(range(256)) * 8192)


def delete_commands(linux_cli, windows_cli, work):
    """duplicates --keep first --delete leaves the same files on both systems,
    whichever way the Windows side spells the folder."""
    linux_tree = os.path.join(work, "delete-l")
    make_chain_tree(linux_tree)
    linux = run([linux_cli, "duplicates", linux_tree, "--keep", "first", "--delete"])
    same_everywhere = True
    for side, spelling in [("delete-w", windows_form), ("delete-d", device_form)]:
        tree = os.path.join(work, side)
        make_chain_tree(tree)
        windows = run([WINE, windows_cli, "duplicates", spelling(tree), "--keep", "first",
                       "--delete"])
        same = linux[0] == windows[0] and files_left(linux_tree) == files_left(tree)
        print(f"duplicates {spelling(tree)[:4]}... --keep first --delete: "
              f"{'same' if same else 'DIFFERENT'}")
        if not same:
            print(f"  Linux: status {linux[0]}\n{linux[1]}{linux[2]}")
            print(f"  Windows: status {windows[0]}\n{windows[1]}{windows[2]}")
        same_everywhere &= same
    return same_everywhere


def main():
    linux_cli, windows_cli = sys.argv[1:3]
    # Fixtures stay in the build folder: a faulty removal can reach nothing
    # of the machine's.
    work = tempfile.mkdtemp(prefix="compare-", dir=os.path.dirname(os.path.abspath(windows_cli)))
    root = os.path.join(work, "tree")
    try:
        make_tree(root)
        failures = 0
        for (name, command, digest), spelling in [
                (c, s) for s in (windows_form, device_form) for c in COMMANDS]:
            args = command[:1] + [root] + command[1:]
            linux = run([linux_cli] + args)
            windows = run([WINE, windows_cli] + [spelling(a) if a == root else a for a in args])
            failures += not compare(f"{name} ({spelling(root)[:4]}...)", linux, windows, digest,
                                    linux_form)
        failures += not drive_commands(linux_cli, windows_cli, work)
        failures += not delete_commands(linux_cli, windows_cli, work)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
