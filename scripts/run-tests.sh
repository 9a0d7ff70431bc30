#!/bin/sh
# Installs what is missing, builds everything and runs every test. Widgets
# run on Qt's offscreen platform, so no display is needed. Each step prints
# how long it took.
set -eu
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

# The full build: engine, command line, app, tests and benchmarks.
full_build() {
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build/test -j "$jobs"
  ctest --test-dir build/test --output-on-failure -j "$jobs"
}

# The engine alone, without Qt: proves the engine links no widget code.
engine_only() {
  cmake -S . -B build/engine-only -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTOREL_GUI=OFF -DVANTOREL_BENCH=OFF
  cmake --build build/engine-only -j "$jobs"
  ctest --test-dir build/engine-only --output-on-failure -j "$jobs"
}

# Under a sanitizer ($1): asan builds everything but the benchmarks with
# ASan and UBSan and runs the engine's and the widgets' tests; tsan builds
# the engine, the command line and their tests with TSan (Qt itself is not
# built for it, so the widgets would only give false reports). Unoptimised
# builds compile fastest; any report fails.
sanitized() {
  case "$1" in
    asan) options="-DVANTOREL_SANITIZE=ON -DVANTOREL_GUI=ON" ;;
    tsan) options="-DVANTOREL_TSAN=ON -DVANTOREL_GUI=OFF" ;;
  esac
  # shellcheck disable=SC2086 # the options, split on purpose
  cmake -S . -B "build/$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_BENCH=OFF $options
  cmake --build "build/$1" -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir "build/$1" --output-on-failure -j "$jobs"
}

timed() {
  started="$(date +%s)"
  "$@"
  echo "== $*: $(($(date +%s) - started)) s" >&2
}

timed scripts/setup-deps.sh
timed full_build
timed engine_only
timed sanitized asan
timed sanitized tsan

# The engine, the command line and the engine tests for Windows, under Wine.
timed scripts/run-windows-tests.sh

# The Windows app with Qt for Windows (built once per machine, outside the
# clone), its widget tests under Wine and a smoke run of the portable
# folder, when VANTOREL_WINDOWS_APP=1. Left out by default: building Qt on a
# new two-core machine takes about 40 minutes, which with the steps above
# would not leave the whole run within CI's time.
if [ "${VANTOREL_WINDOWS_APP:-0}" = 1 ]; then
  timed scripts/run-windows-app-tests.sh
fi
