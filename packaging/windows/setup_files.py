#!/usr/bin/env python3
"""Writes the list of the Windows folder's files for the setup program
(vantorel.nsi): a macro that installs each of them, and one that removes
each of them and then each of its folders, deepest first, when empty. So
the uninstaller removes exactly what the setup put there, whatever else
lies in the folder.

Usage: setup_files.py APP_DIR OUT_FILE
"""

import os
import re
import sys

# Names NSIS takes between double quotes as they are.
PLAIN_NAME = re.compile(r"[A-Za-z0-9._+-]+")


def listing(app_dir):
    """The folder's subfolders and files, relative, in a stable order."""
    folders, files = [], []
    for base, dirs, names in os.walk(app_dir):
        dirs.sort()
        relative = os.path.relpath(base, app_dir)
        if relative != ".":
            folders.append(relative)
        files += [os.path.normpath(os.path.join(relative, name)) for name in sorted(names)]
    for path in folders + files:
        if not all(PLAIN_NAME.fullmatch(part) for part in path.split(os.sep)):
            sys.exit(f"setup_files.py: {path}: a name NSIS would need quoted")
    return folders, files


def windows(relative):
    return "$INSTDIR" + "".join("\\" + part for part in relative.split(os.sep) if part != ".")


def macros(app_dir):
    folders, files = listing(app_dir)
    lines = ["; Written by setup_files.py from " + os.path.basename(app_dir) + ": what the setup",
             "; installs and its uninstaller removes.", "!macro VANTOREL_INSTALL_FILES"]
    for folder in ["."] + folders:
        lines.append(f'  SetOutPath "{windows(folder)}"')
        lines += [f'  File "{os.path.join(os.path.abspath(app_dir), path)}"' for path in files
                  if os.path.dirname(path) == ("" if folder == "." else folder)]
    lines += ["!macroend", "", "!macro VANTOREL_UNINSTALL_FILES"]
    lines += [f'  Delete "{windows(path)}"' for path in files]
    lines += [f'  RMDir "{windows(folder)}"' for folder in sorted(folders, key=len, reverse=True)]
    lines += ["!macroend", ""]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(macros(sys.argv[1]))


if __name__ == "__main__":
    main()
