#!/usr/bin/env python3
"""Fills a mounted NTFS image (ntfs-3g) with test cases, and lists the rows a
walk of the mounted tree gives. Run by scripts/make-ntfs-fixture.sh inside its
own mount namespace, as root.

  ntfs_fixture.py fill KIND MOUNT [FILES]   KIND: cases, fragmented, tree
  ntfs_fixture.py rows MOUNT                 one line a file: path, size, mtime, link

The rows follow the folder walk's rules: a file is any entry that is not a
folder, read following links; links to folders and dangling links are no
rows; a link to a file is a row with its target's size and time, marked 1.
Sizes in bytes, times in whole seconds since 1970 rounded down, paths with
"/" between names, sorted by their UTF-8 bytes.
"""

import os
import struct
import subprocess
import sys

TICKS_1970 = 116444736000000000


def ticks(seconds):
    return seconds * 10_000_000 + TICKS_1970


def set_times(path, write_ticks):
    # system.ntfs_times: creation, last data change, last access, last change.
    os.setxattr(path, "system.ntfs_times", struct.pack("<4Q", write_ticks, write_ticks,
                                                      write_ticks, write_ticks))


def reparse(tag, payload):
    return struct.pack("<IHH", tag, len(payload), 0) + payload


def symlink_data(target, relative):
    name = target.encode("utf-16-le")
    # Substitute name then print name, both the same text.
    header = struct.pack("<HHHHI", 0, len(name), len(name), len(name), 1 if relative else 0)
    return reparse(0xA000000C, header + name + name)


def junction_data(target):
    name = target.encode("utf-16-le")
    header = struct.pack("<HHHH", 0, len(name), len(name) + 2, len(name))
    return reparse(0xA0000003, header + name + b"\0\0" + name + b"\0\0")


def write(path, data=b""):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def pattern(size, seed):
    # Compressible but not constant, so compressed files and the fixture
    # archive stay small.
    line = ("%d:" % seed).encode() + bytes(range(32, 127))
    return (line * (size // len(line) + 1))[:size]


def fill_cases(root):
    write(f"{root}/small.txt", b"hello ntfs\n")  # resident in its record
    write(f"{root}/big.bin", pattern(300_000, 1))  # non-resident
    write(f"{root}/empty.dat")
    write(f"{root}/中文目录/文件.txt", "内容".encode())
    write(f"{root}/names/trailing.", b"dot")
    write(f"{root}/names/trailing ", b"space")
    write(f"{root}/names/UPPER.TXT", b"u")
    short = write(f"{root}/dos/A Long File Name.txt", b"has a DOS name")
    os.setxattr(short, "system.ntfs_dos_name", b"ALONGF~1.TXT")
    os.makedirs(f"{root}/dos/Long Folder Name")
    os.setxattr(f"{root}/dos/Long Folder Name", "system.ntfs_dos_name", b"LONGFO~1")
    write(f"{root}/dos/Long Folder Name/inside.txt", b"in")

    # Hard links: one file, three names in two folders.
    write(f"{root}/links/first.txt", pattern(5000, 2))
    os.makedirs(f"{root}/other")
    os.link(f"{root}/links/first.txt", f"{root}/other/second.txt")
    os.link(f"{root}/links/first.txt", f"{root}/links/third.txt")

    # Reparse points: links are rows only when they end at a file.
    os.makedirs(f"{root}/reparse")
    links = {
        "file-link": symlink_data("..\\big.bin", True),
        "chain-link": symlink_data("file-link", True),
        "dangling-link": symlink_data("..\\missing.bin", True),
        "absolute-link": symlink_data("\\??\\C:\\small.txt", False),
        "folder-by-file-link": symlink_data("..\\中文目录", True),
    }
    for name, data in links.items():
        write(f"{root}/reparse/{name}")
        os.setxattr(f"{root}/reparse/{name}", "system.ntfs_reparse_data", data)
    for name, data in {"folder-link": symlink_data("..\\links", True),
                       "junction": junction_data("\\??\\C:\\links")}.items():
        os.makedirs(f"{root}/reparse/{name}")
        os.setxattr(f"{root}/reparse/{name}", "system.ntfs_reparse_data", data)

    # An alternate data stream is not part of the size.
    streamed = write(f"{root}/streams/with-stream.txt", b"12345")
    os.setxattr(streamed, "user.side", pattern(20_000, 3))

    # Times outside what 64-bit nanoseconds hold: before 1677, after 2262.
    for name, when in {"1601.txt": 10_000_000, "1650.txt": ticks(-10_098_000_000),
                       "2300.txt": ticks(10_413_792_000),
                       "30000.txt": ticks(884_541_340_800)}.items():
        set_times(write(f"{root}/times/{name}", name.encode()), when)

    # Sparse: a hole, a few bytes at 1 MiB, a size past the volume's.
    with open(write(f"{root}/sparse.bin"), "r+b") as f:
        f.seek(1 << 20)
        f.write(b"data")
        f.truncate(64 << 20)

    # Compressed: new files in a folder marked compressed are compressed.
    os.makedirs(f"{root}/compressed")
    attributes = struct.unpack("<I", os.getxattr(f"{root}/compressed", "system.ntfs_attrib"))[0]
    os.setxattr(f"{root}/compressed", "system.ntfs_attrib",
                struct.pack("<I", attributes | 0x800))
    write(f"{root}/compressed/text.txt", pattern(200_000, 4))

    # A path past 260 characters.
    deep = f"{root}/long" + ("/" + "d" * 60) * 5
    write(f"{deep}/end-of-a-long-path.txt", b"far")

    # Enough files for the table to grow past its first allocation, and
    # records of deleted files that still hold their names.
    for i in range(1500):
        write(f"{root}/many/f{i:04}.txt", str(i).encode())
    for i in range(400):
        write(f"{root}/gone/g{i:03}.txt", b"gone")
    for i in range(400):
        os.remove(f"{root}/gone/g{i:03}.txt")
    os.rmdir(f"{root}/gone")


def fill_fragmented(root, rounds=800, hole=32 * 512):
    # Holes between small files, then everything else filled: when the
    # table grows, the only free clusters are the hole freed last, so each
    # growth is a run of its own, and the runs overflow the table's first
    # record into an attribute list.
    for i in range(rounds):
        write(f"{root}/holes/h{i:04}", bytes(hole))
        write(f"{root}/keep/k{i:04}", pattern(512, i))
    try:
        with open(f"{root}/filler.bin", "wb") as f:
            block = bytes(1 << 20)
            while True:
                f.write(block)
                f.flush()
    except OSError:
        pass
    for size in (1 << 16, 4096, 512):  # the last few clusters
        try:
            while True:
                write(f"{root}/filler-{size}-{len(os.listdir(root))}", bytes(size))
        except OSError:
            pass
    for i in range(rounds):
        os.remove(f"{root}/holes/h{i:04}")
        for j in range(17):
            try:
                write(f"{root}/r{i:04}/e{j:02}")
            except OSError:
                break


def fill_tree(root, files):
    # The scan benchmark's deterministic tree.
    maker = os.environ.get("MAKE_SCAN_TREE", "build/release/bench/make_scan_tree")
    subprocess.run([maker, root, "--files", str(files)], check=True)


def rows(root):
    found = []
    pending = [""]
    while pending:
        relative = pending.pop()
        for entry in os.scandir(os.path.join(root, relative) if relative else root):
            path = f"{relative}/{entry.name}" if relative else entry.name
            if entry.is_symlink():
                try:
                    target = os.stat(entry.path)
                except OSError:
                    continue  # dangling
                if os.path.isdir(entry.path):
                    continue
                found.append((path, target.st_size, target.st_mtime_ns // 10**9, 1))
            elif entry.is_dir(follow_symlinks=False):
                pending.append(path)
            else:
                status = entry.stat(follow_symlinks=False)
                found.append((path, status.st_size, status.st_mtime_ns // 10**9, 0))
    found.sort(key=lambda row: row[0].encode("utf-8", "surrogateescape"))
    out = sys.stdout.buffer
    for path, size, mtime, link in found:
        out.write(path.encode("utf-8", "surrogateescape") + f"\t{size}\t{mtime}\t{link}\n".encode())


def main():
    command = sys.argv[1]
    if command == "fill":
        kind, root = sys.argv[2], sys.argv[3]
        if kind == "cases":
            fill_cases(root)
        elif kind == "fragmented":
            fill_fragmented(root)
        elif kind == "tree":
            fill_tree(root, int(sys.argv[4]))
        else:
            sys.exit(f"unknown kind {kind}")
    elif command == "rows":
        rows(sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
