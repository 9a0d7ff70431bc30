#!/usr/bin/env python3
"""Tests the Windows setup program under Wine, as an administrator would run
it (run it inside xvfb-run), in a prefix made afresh:

1. "setup.exe /S /DESKTOP" installs for the user into
   %LOCALAPPDATA%\\Programs\\Vantorel every file of the app's folder,
   byte for byte, with the uninstaller; the Start-menu and desktop shortcuts
   and the Uninstall key's values (name, version, icon, size, publisher,
   uninstaller) are there. The installed vantorel.exe opens its window
   "Vantorel v2.1" and answers --version, and its version resource, read
   from the file, holds the version, as do the other programs given.
2. "uninstall.exe /S" leaves neither the folder, the shortcuts nor the key,
   and a report the user saved elsewhere is untouched.
3. "setup.exe /S /D=C:\\Apps\\Vantorel" installs there; a file the user then
   puts into that folder is all the uninstaller leaves.

With --screenshots DIR, instead steps through the setup's pages by hand
under a window manager (openbox) and saves each page, the app's window and
the uninstaller's pages into DIR.

Usage: test_windows_setup.py SETUP_EXE APP_DIR VERSION OUT_DIR [PROGRAM.exe...]
       test_windows_setup.py --screenshots DIR SETUP_EXE APP_DIR VERSION OUT_DIR
"""

import filecmp
import glob
import os
import re
import shutil
import subprocess
import sys
import time

import pe_version
import smoke_windows_app as smoke

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorel"


class SetupFailure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise SetupFailure(what)


def run_windows(env, *args, timeout=120):
    """Runs a Windows program and waits for it and everything it started
    (an uninstaller runs on from a copy of itself)."""
    result = subprocess.run([smoke.WINE, *args], env=env, capture_output=True, timeout=timeout)
    subprocess.run([smoke.WINESERVER, "-w"], env=env, timeout=timeout)
    return result


def fresh_prefix(out_dir):
    """A new prefix whose profile folders are plain folders (Wine links
    Desktop and Documents to the Linux home, where a shortcut must never
    land); returns the environment and the profile's folder."""
    env = smoke.wine_environment(out_dir)
    env["WINEDEBUG"] = "-all"
    smoke.prepare_wine(env)
    profiles = [p for p in glob.glob(os.path.join(env["WINEPREFIX"], "drive_c/users/*"))
                if os.path.basename(p) != "Public"]
    check(len(profiles) == 1, f"one user profile in the prefix, found {profiles}")
    for link in glob.glob(os.path.join(profiles[0], "*")):
        if os.path.islink(link):
            os.remove(link)
            os.makedirs(link)
    return env, profiles[0]


def registry_values(env):
    """The Uninstall key's values by name, or None when the key is gone."""
    result = subprocess.run([smoke.WINE, "reg", "query", UNINSTALL_KEY], env=env,
                            capture_output=True, text=True, errors="replace")
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        match = re.match(r"\s+(\S+)\s+(REG_\w+)\s+(.*)$", line)
        if match:
            values[match.group(1)] = match.group(3).strip()
    return values


def check_installed_files(app_dir, install_dir):
    for base, _, names in os.walk(app_dir):
        for name in names:
            relative = os.path.relpath(os.path.join(base, name), app_dir)
            installed = os.path.join(install_dir, relative)
            check(os.path.isfile(installed), f"{relative} was not installed")
            check(filecmp.cmp(os.path.join(base, name), installed, shallow=False),
                  f"{relative} differs from the app's folder")
    check(os.path.isfile(os.path.join(install_dir, "uninstall.exe")), "no uninstall.exe")


def check_shortcut(path, what):
    check(os.path.isfile(path), f"no {what} ({path})")
    with open(path, "rb") as f:
        data = f.read()
    check(b"vantorel.exe" in data or "vantorel.exe".encode("utf-16-le") in data,
          f"the {what} does not lead to vantorel.exe")


def check_registry(env, version, install_dir_windows):
    values = registry_values(env)
    check(values is not None, "no Uninstall key " + UNINSTALL_KEY)
    expected = {
        "DisplayName": "Vantorel",
        "DisplayVersion": version,
        "DisplayIcon": install_dir_windows + "\\vantorel.exe,0",
        "Publisher": "Vantorel",
        "InstallLocation": install_dir_windows,
        "UninstallString": f'"{install_dir_windows}\\uninstall.exe"',
    }
    for name, value in expected.items():
        check(values.get(name, "").lower() == value.lower(),
              f"Uninstall value {name} is {values.get(name)!r}, not {value!r}")
    size = int(values.get("EstimatedSize", "0"), 0)
    check(size > 1000, f"EstimatedSize {size} KB")


def check_version(path, version):
    found = pe_version.read_version(path)
    quad = version + ".0"
    for key, value in (("FileVersion (fixed)", quad), ("ProductVersion (fixed)", quad),
                       ("FileVersion", version), ("ProductVersion", version),
                       ("ProductName", "Vantorel")):
        check(found.get(key) == value,
              f"{os.path.basename(path)}: {key} is {found.get(key)!r}, not {value!r}")
    check(found.get("FileDescription") and found.get("LegalCopyright"),
          f"{os.path.basename(path)}: no description or copyright: {found}")


def check_window_opens(env, program, out_dir):
    with open(os.path.join(out_dir, "installed-vantorel.log"), "w") as log:
        app = subprocess.Popen([smoke.WINE, program], env=env, stdout=log,
                               stderr=subprocess.STDOUT)
    try:
        smoke.wait_for(lambda: app.poll() is not None or smoke.window_named(r"^Vantorel v2\.1$"),
                       "the installed program's window", 90)
        check(app.poll() is None, f"the installed vantorel.exe ended ({app.returncode})")
        time.sleep(2)
        smoke.screenshot(out_dir, "installed-window")
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
        subprocess.run([smoke.WINESERVER, "-k"], env=env, capture_output=True)


def user_file(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path, text


def unchanged(user):
    path, text = user
    with open(path, encoding="utf-8") as f:
        return f.read() == text


def install_and_uninstall(setup, app_dir, version, out_dir, programs):
    env, profile = fresh_prefix(out_dir)
    install_dir = os.path.join(profile, "AppData/Local/Programs/Vantorel")
    install_dir_windows = r"C:\users\{}\AppData\Local\Programs\Vantorel".format(
        os.path.basename(profile))
    start_menu = os.path.join(profile,
                              "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vantorel.lnk")
    desktop = os.path.join(profile, "Desktop/Vantorel.lnk")
    report = user_file(os.path.join(profile, "Documents/Vantorel 报告.csv"), "路径,大小\n")
    neighbour = user_file(os.path.join(profile, "AppData/Local/Programs/other/keep.txt"), "x")

    result = run_windows(env, setup, "/S", "/DESKTOP")
    check(result.returncode == 0, f"the silent setup ended with {result.returncode}")
    check_installed_files(app_dir, install_dir)
    check_shortcut(start_menu, "Start-menu shortcut")
    check_shortcut(desktop, "desktop shortcut")
    check_registry(env, version, install_dir_windows)
    installed = os.path.join(install_dir, "vantorel.exe")
    for program in [installed, *programs]:
        check_version(program, version)
    answer = subprocess.run([smoke.WINE, installed, "--version"], env=env, capture_output=True,
                            text=True, timeout=60)
    check(answer.stdout == f"Vantorel {version}\n",
          f"vantorel.exe --version answered {answer.stdout!r}")
    check_window_opens(env, installed, out_dir)

    result = run_windows(env, os.path.join(install_dir, "uninstall.exe"), "/S")
    check(not os.path.exists(install_dir), "the uninstaller left " + install_dir)
    check(not os.path.exists(start_menu) and not os.path.exists(desktop),
          "the uninstaller left a shortcut")
    check(registry_values(env) is None, "the uninstaller left the Uninstall key")
    check(unchanged(report) and unchanged(neighbour), "the uninstaller touched a user's file")

    # Into a folder of the administrator's choice, where the user then keeps
    # a file of their own.
    chosen = os.path.join(env["WINEPREFIX"], "drive_c/Apps/Vantorel")
    result = run_windows(env, setup, "/S", r"/D=C:\Apps\Vantorel")
    check(result.returncode == 0, f"the silent setup with /D= ended with {result.returncode}")
    check_installed_files(app_dir, chosen)
    notes = user_file(os.path.join(chosen, "我的笔记.txt"), "留着")
    run_windows(env, os.path.join(chosen, "uninstall.exe"), "/S")
    left = [os.path.relpath(os.path.join(base, name), chosen)
            for base, _, names in os.walk(chosen) for name in names]
    check(left == ["我的笔记.txt"] and unchanged(notes),
          f"after uninstalling, the chosen folder holds {left}")
    check(registry_values(env) is None, "the uninstaller left the Uninstall key")


def screenshots(shots, setup, out_dir):
    """The setup's pages, clicked through with Enter, the app's window and
    the uninstaller's pages, under openbox."""
    os.makedirs(shots, exist_ok=True)
    env, profile = fresh_prefix(out_dir)
    # NSIS's Chinese pages are set in SimSun, which a Chinese Windows has.
    for font in ("SimSun", "宋体"):
        smoke.set_registry(env, r"HKCU\Software\Wine\Fonts\Replacements", font, "REG_SZ",
                           "Noto Sans CJK SC")
    install_dir = os.path.join(profile, "AppData/Local/Programs/Vantorel")
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        setup_run = subprocess.Popen([smoke.WINE, setup], env=env)
        smoke.wait_for(lambda: smoke.window_named("Vantorel"), "the setup's window", 60)
        for page in ("1-welcome", "2-licence", "3-folder", "4-progress"):
            time.sleep(2)
            shutil.copy(smoke.screenshot(out_dir, "setup"), os.path.join(shots, page + ".png"))
            smoke.keys("Return")
        # The uninstaller is written last; then the finish page comes.
        smoke.wait_for(lambda: os.path.exists(os.path.join(install_dir, "uninstall.exe")),
                       "the end of the install", 120)
        time.sleep(4)
        shutil.copy(smoke.screenshot(out_dir, "setup"), os.path.join(shots, "5-finish.png"))
        # "运行 Vantorel" is ticked: finishing starts the program.
        smoke.keys("Return")
        smoke.wait_for(lambda: smoke.window_named(r"^Vantorel v2\.1$"), "the app's window", 90)
        time.sleep(3)
        shutil.copy(smoke.screenshot(out_dir, "app"), os.path.join(shots, "6-app-window.png"))
        setup_run.wait(timeout=30)
        subprocess.run([smoke.WINESERVER, "-k"], env=env)
        uninstaller = os.path.join(install_dir, "uninstall.exe")
        subprocess.Popen([smoke.WINE, uninstaller], env=env)
        smoke.wait_for(lambda: smoke.window_named("Vantorel"), "the uninstaller's window", 60)
        time.sleep(2)
        shutil.copy(smoke.screenshot(out_dir, "un"), os.path.join(shots, "7-uninstall.png"))
        smoke.keys("Return")
        time.sleep(4)
        shutil.copy(smoke.screenshot(out_dir, "un"), os.path.join(shots, "8-uninstalled.png"))
        smoke.keys("Return")
    finally:
        subprocess.run([smoke.WINESERVER, "-k"], env=env, capture_output=True)
        manager.kill()


def main():
    args = sys.argv[1:]
    shots = None
    if args[:1] == ["--screenshots"]:
        shots, args = args[1], args[2:]
    if len(args) < 4:
        sys.exit(__doc__)
    setup, app_dir, out_dir = (os.path.abspath(a) for a in (args[0], args[1], args[3]))
    version = args[2]
    programs = [os.path.abspath(p) for p in args[4:]]
    os.makedirs(out_dir, exist_ok=True)
    try:
        if shots:
            screenshots(os.path.abspath(shots), setup, out_dir)
        else:
            install_and_uninstall(setup, app_dir, version, out_dir, programs)
    except (SetupFailure, smoke.SmokeFailure, subprocess.TimeoutExpired,
            pe_version.NotAProgram) as failure:
        sys.exit(f"Test of the Windows setup program failed: {failure}\n(log in {out_dir})")
    print("Test of the Windows setup program passed" + (f"; pages in {shots}" if shots else ""))


if __name__ == "__main__":
    main()
