#!/bin/sh
# The Windows build and its tests under Wine, in one build tree, build/win:
# builds the engine, the command line, the app and the engine and widget
# tests for Windows with MinGW-w64 and Qt for Windows (build-windows-app.sh),
# runs the tests under Wine, checks that vantorel-cli.exe gives the same
# results as the Linux build on a generated tree, makes a smoke run of the
# app's portable folder (smoke_windows_app.py), whose screenshots stay in
# build/win-app/smoke, and last tests the setup program
# (test_windows_setup.py).
#   --engine-only  leaves the app and its widget tests out: no Qt for
#                  Windows is needed
# Installs what is missing first.
set -eu
cd "$(dirname "$0")/.."
app=1
case "$#:${1:-}" in
  0:) ;;
  1:--engine-only) app=0 ;;
  *)
    echo "usage: $0 [--engine-only]" >&2
    exit 2
    ;;
esac
. scripts/timed.sh
here="$(pwd)"

if [ "$app" = 1 ]; then
  scripts/build-windows-app.sh --with-tests
else
  scripts/setup-deps.sh --windows
  gtest_dir="$(timed "Windows: GoogleTest for Windows" scripts/build-windows-gtest.sh)"
  scripts/configure-windows.sh "$here/cmake/mingw-w64-x86_64.cmake" \
    -DVANTOREL_GUI=OFF -DGTest_DIR="$gtest_dir"
  timed "Windows: build engine, CLI and engine tests" cmake --build build/win -j "$(nproc)"
fi

. scripts/wine-prefix.sh

# An empty drive for the tests: Wine lists no "." and ".." at a drive root,
# as Windows does, so an empty root finds nothing at all.
mkdir -p build/win/empty-drive
ln -sfn "$(pwd)/build/win/empty-drive" "$WINEPREFIX/dosdevices/x:"

# An NTFS fixture image as the device of drive N: ("\\.\N:"), for the
# test that reads a volume's Master File Table through the Windows read
# path. Wine opens the image itself; the tests never write to it.
ln -sfn "$(pwd)/build/win/tests/engine/ntfs/cases.img" "$WINEPREFIX/dosdevices/n::"
export VANTOREL_NTFS_DRIVE=N:

# CTest runs the Windows test executables through Wine (the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR).
timed "Windows: engine tests under Wine" \
  ctest --test-dir build/win -R '^engine_tests$' --output-on-failure
if [ "$app" = 1 ]; then
  timed "Windows: widget tests under Wine" \
    ctest --test-dir build/win -R '^ui_tests$' --output-on-failure
fi

# The black-box comparison against the Linux command line, from the test
# command's full build (already built there).
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/test --target vantorel-cli
# In a time zone other than UTC, so that the time texts are compared too;
# Wine's server reads the zone when it starts.
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
timed "Windows: command line against Linux's" \
  env TZ=Asia/Shanghai python3 scripts/compare_windows_cli.py build/test/cli/vantorel-cli \
  build/win/cli/vantorel-cli.exe

if [ "$app" = 1 ]; then
  timed "Windows: smoke run of the app under Wine" \
    xvfb-run -a -s '-screen 0 1366x768x24' \
    python3 scripts/smoke_windows_app.py build/win-app/Vantorel build/win-app/smoke
  # The setup program: silent install into a fresh prefix, the installed
  # program, its version resource, shortcuts and Uninstall key, and the
  # silent uninstall.
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win/CMakeCache.txt)"
  timed "Windows: setup program under Wine" \
    xvfb-run -a -s '-screen 0 1366x768x24' \
    python3 scripts/test_windows_setup.py "build/win-app/Vantorel-$version-setup.exe" \
    build/win-app/Vantorel "$version" build/win-app/setup-test build/win/cli/vantorel-cli.exe
fi
