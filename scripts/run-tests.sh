#!/bin/sh
# Installs what is missing, builds everything and runs every test. Widgets
# run on Qt's offscreen platform, so no display is needed.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

# The full build: engine, command line, app, tests and benchmarks.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The engine alone, without Qt: proves the engine links no widget code.
cmake -S . -B build/engine-only -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOREL_GUI=OFF -DVANTOREL_BENCH=OFF
cmake --build build/engine-only -j "$jobs"
ctest --test-dir build/engine-only --output-on-failure -j "$jobs"

# The engine, the command line and its tests under the sanitizers: ASan with
# UBSan, then TSan. Unoptimised builds compile fastest; any report fails.
for build in asan:VANTOREL_SANITIZE tsan:VANTOREL_TSAN; do
  dir="build/${build%%:*}"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_GUI=OFF \
    -DVANTOREL_BENCH=OFF "-D${build#*:}=ON"
  cmake --build "$dir" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done

# The engine, the command line and the engine tests for Windows, under Wine.
scripts/run-windows-tests.sh

# The Windows app with Qt for Windows (built once per machine, outside the
# clone: about 40 minutes the first time), its widget tests under Wine and a
# smoke run of the portable folder, when VANTOREL_WINDOWS_APP=1. Left out by
# default until the app no longer crashes in Qt's font engine under Wine.
if [ "${VANTOREL_WINDOWS_APP:-0}" = 1 ]; then
  scripts/run-windows-app-tests.sh
fi
