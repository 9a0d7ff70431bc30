#!/bin/sh
# Builds the Windows app (build-windows-app.sh: Qt for Windows the first
# time on a machine, about 40 minutes), runs its widget tests under Wine on
# Qt's offscreen platform, and last a smoke run of the deployed folder's
# vantorel.exe under Wine on a virtual screen (smoke_windows_app.py), which
# keeps its screenshots in build/win-app/smoke.
set -eu
cd "$(dirname "$0")/.."
scripts/build-windows-app.sh
. scripts/wine-prefix.sh

# CTest runs the test executable through Wine (the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR); the engine's tests ran in run-windows-tests.sh.
ctest --test-dir build/win-app/build -R '^ui_tests$' --output-on-failure

xvfb-run -a -s '-screen 0 1366x768x24' \
  python3 scripts/smoke_windows_app.py build/win-app/Vantorel build/win-app/smoke
