#!/usr/bin/env python3
"""Starts the deployed Windows app under Wine on an X display (run it inside
xvfb-run) and uses it as a user would, with the keyboard through xdotool:
the window opens titled "Vantorel v2.1"; a generated folder typed into the
folder entry and Enter scan it; "⤓ 导出" writes a report through the Windows
save dialog, which must list the generated files; "⧉ 重复" finds their
copies, and a JSON report exported after it must count as many groups as
the generated folder holds; "✓ C盘清理" opens the assistant's menu and
"🧹 智能清理" its wizard.
Screenshots of each step are kept in OUT_DIR.

The run fails when a window does not open, when the process ends, when it
loads a DLL from anywhere but the deployed folder or Windows's own, when a
DLL or plugin of the folder is never loaded, or when Qt or the app warn (a
missing translation or font is reported that way).

Wine is set up as a Windows machine would be, in a prefix of the run's own,
made afresh with the fonts Windows could have: Inter and the Noto fonts of
the app's symbol font are left out (the app must bring its own), and so are
fonts without outlines, such as Debian's
colour emoji font. Windows has none of those, and Wine's GDI gives no
outline metrics for them, which Qt's GDI font engine reads without checking
(the program ended there whenever a fallback font was looked for). Wine
keeps every font it has once seen in its prefix's registry, so the prefix
must not have seen them. The fonts Windows has for symbols and pictographs
are mapped to Debian's (Segoe UI Symbol and Segoe UI Emoji to Symbola: GDI
draws emoji in one colour too).

Usage: smoke_windows_app.py APP_DIR OUT_DIR
Wine comes from $WINE (default /usr/lib/wine/wine64); its prefix is
OUT_DIR/wine.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver64")
TITLE = "Vantorel v2.1"

FONT_REPLACEMENTS = {
    "Segoe UI Symbol": "Symbola",
    "Segoe UI Emoji": "Symbola",
    "Microsoft YaHei": "Noto Sans CJK SC",
}

# One folder of links to the fonts Wine may see (Wine ignores fontconfig's
# rejectfont, so the folders themselves cannot be listed).
FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>{fonts}</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


class SmokeFailure(Exception):
    pass


def windows_path(path):
    """Wine maps the Linux root to drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def make_tree(root):
    """Files to list, two sets of copies, a Chinese name, an empty folder.
    Returns the files' names and the number of groups of copies."""
    shutil.rmtree(root, ignore_errors=True)
    files = {
        "docs/report.txt": b"quarterly numbers\n",
        "docs/copy of report.txt": b"quarterly numbers\n",
        "photos/照片 1.jpg": b"\xff\xd8" + b"p" * 3000,
        "photos/backup/照片 1.jpg": b"\xff\xd8" + b"p" * 3000,
        "photos/other.jpg": b"\xff\xd8" + b"q" * 3000,
        "notes.md": b"# notes\n",
    }
    for relative, data in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(root, "empty/inner"))
    contents = list(files.values())
    groups = len({data for data in contents if contents.count(data) > 1})
    return [os.path.basename(name) for name in files], groups


def windows_like_fonts(out_dir):
    """Links to every font of this machine but Inter, the Noto fonts the
    program's symbol font is made from (fonts-noto-core and fonts-noto-mono,
    in truetype/noto) and the fonts without outlines; returns the folder."""
    folder = os.path.join(out_dir, "fonts")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    listing = subprocess.run(["fc-list", "--format", "%{outline}|%{file}\n"],
                             capture_output=True, text=True, check=True).stdout
    files = {line.split("|", 1)[1] for line in listing.splitlines()
             if line.startswith("True|") and "/inter/" not in line
             and "/truetype/noto/" not in line}
    for number, path in enumerate(sorted(files)):
        os.symlink(path, os.path.join(folder, f"{number}-{os.path.basename(path)}"))
    return folder


def wine_environment(out_dir):
    env = dict(os.environ)
    # Nothing from the test environment may help the app find Qt.
    for name in ("QT_QPA_PLATFORM", "QT_QPA_FONTDIR", "QT_PLUGIN_PATH", "WINEPATH"):
        env.pop(name, None)
    fonts_conf = os.path.join(out_dir, "fonts.conf")
    with open(fonts_conf, "w") as f:
        f.write(FONTS_CONF.format(fonts=windows_like_fonts(out_dir),
                                  cache=os.path.join(out_dir, "fontconfig-cache")))
    env["FONTCONFIG_FILE"] = fonts_conf
    env["WINEPREFIX"] = os.path.join(out_dir, "wine")
    # Errors and every DLL loaded, with its path; Qt's messages on stderr.
    env["WINEDEBUG"] = "fixme-all,+loaddll"
    env["QT_FORCE_STDERR_LOGGING"] = "1"
    return env


def set_registry(env, key, name, kind, value):
    subprocess.run([WINE, "reg", "add", key, "/v", name, "/t", kind, "/d", value, "/f"],
                   env=env, check=True, capture_output=True)


def prepare_wine(env):
    shutil.rmtree(env["WINEPREFIX"], ignore_errors=True)
    subprocess.run([WINE, "wineboot", "-i"], env=dict(env, WINEDEBUG="-all"), check=True,
                   capture_output=True)
    for font, replacement in FONT_REPLACEMENTS.items():
        set_registry(env, r"HKCU\Software\Wine\Fonts\Replacements", font, "REG_SZ",
                     replacement)
    # A crash prints its backtrace into the log instead of opening a box.
    set_registry(env, r"HKCU\Software\Wine\WineDbg", "ShowCrashDialog", "REG_DWORD", "0")


def xdotool(*args, timeout=30):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    return result.stdout.strip()


def keys(*names):
    xdotool("key", "--delay", "100", *names)


def type_text(text):
    xdotool("type", "--delay", "30", text)


def screenshot(out_dir, name):
    path = os.path.join(out_dir, name + ".png")
    subprocess.run(["import", "-window", "root", path], check=True)
    return path


def wait_for(condition, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.5)
    raise SmokeFailure("timed out waiting for " + what)


def window_named(pattern):
    return xdotool("search", "--onlyvisible", "--name", pattern).splitlines()


def loaded_dlls(log_text):
    """Paths of the DLLs Wine loaded from files (not its built-in ones). The
    log writes each backslash twice."""
    return {path.replace("\\\\", "\\") for path in
            re.findall(r'Loaded L"([^"]+)" at [0-9A-Fa-f]+: native', log_text)}


def check_loaded_dlls(log_text, app_dir):
    loaded = {path.lower() for path in loaded_dlls(log_text)}
    folder = windows_path(app_dir).lower() + "\\"
    strays = sorted(path for path in loaded if not path.startswith(folder)
                    and not path.startswith("c:\\windows\\"))
    if strays:
        raise SmokeFailure("DLLs loaded from outside the app's folder: " + ", ".join(strays))
    deployed = []
    for base, _, names in os.walk(app_dir):
        deployed += [os.path.join(base, name) for name in names if name.lower().endswith(".dll")]
    unused = sorted(os.path.relpath(path, app_dir) for path in deployed
                    if windows_path(path).lower() not in loaded)
    if unused:
        raise SmokeFailure("deployed DLLs never loaded: " + ", ".join(unused))


def check_messages(log_text):
    """Qt's and the app's warnings, and Wine's errors about modules."""
    bad = [line for line in log_text.splitlines()
           if line.startswith(("Vantorel:", "qt.", "QWindows", "This application failed"))
           or ":err:module:" in line]
    if bad:
        raise SmokeFailure("warnings from the app:\n  " + "\n  ".join(bad))


def export_report(out_dir, report, type_downs=0):
    """With "⤓ 导出" focused: exports through the save dialog to `report`,
    the file type chosen `type_downs` entries below the first ("CSV 文件"),
    waits for the box that says it was written and closes it; "⤓ 导出" has
    the focus again."""
    if os.path.exists(report):
        os.remove(report)
    # Wine's save dialog carries no title: it is the window that appears.
    before = set(window_named(""))
    keys("space")
    wait_for(lambda: set(window_named("")) - before, "the save dialog")
    time.sleep(1)
    if type_downs:
        # The type list follows the name in the dialog's tab order. A name
        # whose extension is not the chosen type's gets the type's added.
        keys("Tab", *["Down"] * type_downs, "shift+Tab")
    screenshot(out_dir, "save-dialog-" + os.path.basename(report))
    type_text(windows_path(report))
    keys("Return")
    wait_for(lambda: os.path.exists(report), "the report " + os.path.basename(report))
    wait_for(lambda: window_named("^成功$"), "the box that says the report was written")
    time.sleep(1)
    screenshot(out_dir, "exported-" + os.path.basename(report))
    keys("Return")
    wait_for(lambda: not window_named("^成功$"), "the box to close")
    with open(report, encoding="utf-8-sig") as f:
        return f.read()


def check_json_report(text, file_count, group_count):
    try:
        report = json.loads(text)
    except json.JSONDecodeError as error:
        raise SmokeFailure(f"the JSON report does not parse: {error}") from None
    found = (report.get("total_files"), report.get("duplicates"))
    if found != (file_count, group_count):
        raise SmokeFailure(f"the JSON report counts {found[0]} files and {found[1]} groups of "
                           f"copies; the folder holds {file_count} and {group_count}")


def check_running(app):
    if app.poll() is not None:
        raise SmokeFailure(f"vantorel.exe ended with status {app.returncode}")


def run(app_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    # Nothing from an earlier run may pass for this one's.
    for name in os.listdir(out_dir):
        if name.endswith(".png") or name.startswith("report."):
            os.remove(os.path.join(out_dir, name))
    tree = os.path.join(out_dir, "tree")
    names, groups = make_tree(tree)
    env = wine_environment(out_dir)
    prepare_wine(env)

    log_path = os.path.join(out_dir, "vantorel.log")
    with open(log_path, "w") as log:
        app = subprocess.Popen([WINE, os.path.join(app_dir, "vantorel.exe")], cwd=out_dir,
                               env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        wait_for(lambda: app.poll() is not None or window_named("^" + re.escape(TITLE) + "$"),
                 "the main window", 90)
        check_running(app)
        time.sleep(2)
        screenshot(out_dir, "1-start")

        # The folder entry has the focus: type the folder, Enter scans.
        type_text(windows_path(tree))
        keys("Return")
        time.sleep(3)
        screenshot(out_dir, "2-scanned")

        # Shift+Tab from the entry reaches the last button, "⤓ 导出".
        keys("shift+Tab")
        written = export_report(out_dir, os.path.join(out_dir, "report.csv"))
        missing = [name for name in names if name not in written]
        if missing:
            raise SmokeFailure("the report lacks " + ", ".join(missing))

        # From "⤓ 导出", Tab goes round to the entry, then "浏览", "⟳ 扫描文件"
        # and "⧉ 重复".
        time.sleep(1)
        keys("Tab", "Tab", "Tab", "Tab", "space")
        time.sleep(4)
        screenshot(out_dir, "5-duplicates")
        check_running(app)

        # Back to "⤓ 导出": the JSON report counts the groups found.
        keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        written = export_report(out_dir, os.path.join(out_dir, "report.json"), type_downs=1)
        check_json_report(written, len(names), groups)

        # From "⤓ 导出" to "⧉ 重复" as above, then "⬆ 大文件", "☰ 空文件夹",
        # "✓ C盘清理". The menu opens with "📊 一键体检" focused; the next
        # button is "🧹 智能清理".
        time.sleep(1)
        keys("Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space")
        wait_for(lambda: window_named("^C盘清理助手$"), "the assistant's menu")
        time.sleep(2)
        screenshot(out_dir, "6-cleanup-menu")
        keys("Tab", "space")
        wait_for(lambda: window_named("^C盘清理向导$"), "the cleanup wizard")
        time.sleep(2)
        screenshot(out_dir, "7-cleanup-wizard")
        time.sleep(1)
        check_running(app)
    except SmokeFailure as failure:
        screenshot(out_dir, "failed")
        shown = [xdotool("getwindowname", w) for w in window_named(".")]
        raise SmokeFailure(f"{failure}; windows shown: {shown}") from None
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
        subprocess.run([WINESERVER, "-k"], env=env, capture_output=True)
    with open(log_path, encoding="utf-8", errors="replace") as f:
        log_text = f.read()
    check_loaded_dlls(log_text, app_dir)
    check_messages(log_text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    # Absolute: Wine runs in OUT_DIR.
    app_dir, out_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    try:
        run(app_dir, out_dir)
    except (SmokeFailure, subprocess.TimeoutExpired) as failure:
        sys.exit(f"Smoke run of the Windows app failed: {failure}\n"
                 f"(screenshots and vantorel.log in {out_dir})")
    print(f"Smoke run of the Windows app passed; screenshots in {out_dir}")


if __name__ == "__main__":
    main()
