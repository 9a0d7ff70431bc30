#!/bin/sh
# Builds the engine, the command line and the engine tests for Windows with
# MinGW-w64, runs the tests under Wine, and checks that vantorel-cli.exe
# gives the same results as the Linux build on a generated tree. Installs
# what is missing first. No Qt for Windows here.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --windows
jobs="$(nproc)"
here="$(pwd)"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

# GoogleTest for Windows, from the sources Debian's googletest package
# installs (its top CMakeLists.txt is the shortest path of them).
gtest_lists="$(dpkg -L googletest | grep '/CMakeLists.txt$' | awk '{ print length, $0 }' |
  sort -n | head -n 1 | cut -d ' ' -f 2-)"
cmake -S "$(dirname "$gtest_lists")" -B build/win-gtest -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
  -DCMAKE_INSTALL_PREFIX="$here/build/win-gtest/install"
cmake --build build/win-gtest -j "$jobs"
cmake --install build/win-gtest > /dev/null

cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DVANTOREL_GUI=OFF -DVANTOREL_BENCH=OFF \
  -DGTest_DIR="$here/build/win-gtest/install/lib/cmake/GTest"
cmake --build build/win -j "$jobs"

# Wine in a prefix of our own, made once (about 20 s). Debian keeps its
# 64-bit loader out of PATH. The prefix's server is stopped at the end.
export WINEPREFIX="$here/build/wine" WINEDEBUG=-all WINE=/usr/lib/wine/wine64
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  "$WINE" wineboot -i 2>/dev/null
fi
# Wine links the profile's Desktop, Documents and other folders to the Linux
# home: made plain folders here, so that a test can never reach the home.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$link" ]; then
    rm "$link" && mkdir "$link"
  fi
done

# An empty drive for the tests: Wine lists no "." and ".." at a drive root,
# as Windows does, so an empty root finds nothing at all.
mkdir -p build/win/empty-drive
ln -sfn "$here/build/win/empty-drive" "$WINEPREFIX/dosdevices/x:"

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
