#!/usr/bin/env python3
"""Reads the version resource of a Windows program (.exe, .dll) as
Explorer's properties show it: the fixed file and product versions and the
texts of its first string table (FileDescription, ProductName, ...).

Usage: pe_version.py FILE   prints the fixed versions and each text
"""

import struct
import sys

RT_VERSION = 16


class NotAProgram(Exception):
    pass


def sections(data):
    """(virtual address, virtual size, file offset) of each section."""
    if data[:2] != b"MZ":
        raise NotAProgram("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotAProgram("no PE header")
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    table = pe + 24 + optional_size
    found = []
    for i in range(count):
        size, address, _, offset = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        found.append((address, size, offset))
    return found


def file_offset(data, rva):
    for address, size, offset in sections(data):
        if address <= rva < address + size:
            return rva - address + offset
    raise NotAProgram(f"address {rva:#x} in no section")


def resource_section(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    # The data directories follow the optional header's fixed part; the
    # resource table is the third.
    directories = pe + 24 + (112 if magic == 0x20B else 96)
    rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    if rva == 0:
        raise NotAProgram("no resources")
    return file_offset(data, rva)


def first_entry(data, base, directory, wanted_id=None):
    """The first entry of a resource directory (with `wanted_id`, that id's):
    (is a directory, offset from the section's start)."""
    named, numbered = struct.unpack_from("<HH", data, directory + 12)
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", data, directory + 16 + 8 * i)
        if wanted_id is None or (not name & 0x80000000 and name == wanted_id):
            return bool(target & 0x80000000), target & 0x7FFFFFFF
    raise NotAProgram("no version resource")


def version_block(data):
    base = resource_section(data)
    offset = base
    for wanted in (RT_VERSION, None, None):
        is_directory, relative = first_entry(data, base, offset, wanted)
        offset = base + relative
    if is_directory:
        raise NotAProgram("malformed resource tree")
    rva, size = struct.unpack_from("<II", data, offset)
    start = file_offset(data, rva)
    return data[start:start + size]


def align(offset):
    return (offset + 3) & ~3


def parse_block(block, offset):
    """One node of the version tree: (key, value, children), and its end."""
    length, value_length, kind = struct.unpack_from("<HHH", block, offset)
    end = offset + length
    key_end = offset + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[offset + 6:key_end].decode("utf-16-le")
    at = align(key_end + 2)
    # Text values count UTF-16 units, binary ones bytes.
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = block[at:at + value_bytes]
    at = align(at + value_bytes)
    children = []
    while at < end:
        child, at = parse_block(block, at)
        children.append(child)
        at = align(at)
    return (key, value, children), end


def read_version(path):
    """{"FileVersion (fixed)": "2.1.0.0", "ProductVersion (fixed)": ..., and
    each text of the first string table}."""
    with open(path, "rb") as f:
        data = f.read()
    (key, fixed, children), _ = parse_block(version_block(data), 0)
    if key != "VS_VERSION_INFO" or struct.unpack_from("<I", fixed, 0)[0] != 0xFEEF04BD:
        raise NotAProgram("malformed version resource")
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", fixed, 8)
    quad = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    found = {"FileVersion (fixed)": quad(file_ms, file_ls),
             "ProductVersion (fixed)": quad(product_ms, product_ls)}
    for name, _, tables in children:
        if name == "StringFileInfo" and tables:
            for text_key, text, _ in tables[0][2]:
                found[text_key] = text.decode("utf-16-le").rstrip("\0")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    try:
        for key, value in read_version(sys.argv[1]).items():
            print(f"{key}: {value}")
    except (NotAProgram, struct.error) as problem:
        sys.exit(f"{sys.argv[1]}: {problem}")


if __name__ == "__main__":
    main()
