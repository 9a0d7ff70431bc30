#!/bin/sh
# Builds the engine, the command line and the engine tests for Windows with
# MinGW-w64, runs the tests under Wine, and checks that vantorel-cli.exe
# gives the same results as the Linux build on a generated tree. Installs
# what is missing first. The app and its widget tests are built with Qt for
# Windows by run-windows-app-tests.sh.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --windows
jobs="$(nproc)"
here="$(pwd)"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

gtest_dir="$(scripts/build-windows-gtest.sh)"

cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DVANTOREL_GUI=OFF -DVANTOREL_BENCH=OFF \
  -DGTest_DIR="$gtest_dir"
cmake --build build/win -j "$jobs"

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

# CTest runs the Windows test executable through Wine (the toolchain's
# CMAKE_CROSSCOMPILING_EMULATOR).
ctest --test-dir build/win --output-on-failure

# The black-box comparison against the Linux command line.
cmake -S . -B build/engine-only -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOREL_GUI=OFF -DVANTOREL_BENCH=OFF > /dev/null
cmake --build build/engine-only --target vantorel-cli
# In a time zone other than UTC, so that the time texts are compared too;
# Wine's server reads the zone when it starts.
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
TZ=Asia/Shanghai python3 scripts/compare_windows_cli.py build/engine-only/cli/vantorel-cli \
  build/win/cli/vantorel-cli.exe
