#!/bin/sh
# Installs what is missing, builds everything and runs every test. Widgets
# run on Qt's offscreen platform, so no display is needed. Each step prints
# how long it took, and the run ends with a table of every step's time.
#
# The last step builds everything for Windows, the app included, in one
# tree and runs its tests and a smoke run under Wine. Qt for Windows comes
# from the cache (~/.cache/vantorel) or from an archive in
# $VANTOREL_QT_ARCHIVES, by default ../shared/qt-windows beside the clone
# (see build-windows-qt.sh). VANTOREL_WINDOWS_APP=0 leaves the app out of
# the Windows step (a quicker local run); VANTOREL_WINDOWS_APP=1 keeps it
# even when Qt for Windows must be built from source on a small machine.
set -eu
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
. scripts/timed.sh

mkdir -p build
export VANTOREL_STEP_TIMES="$PWD/build/step-times.txt"
: > "$VANTOREL_STEP_TIMES"
run_started="$(date +%s)"
windows_app_left_out=""

summary() {
  status=$?
  echo "" >&2
  echo "Step times:" >&2
  cat "$VANTOREL_STEP_TIMES" >&2
  timed_file="${TMPDIR:-/tmp}/vantorel-timed.$$"
  timed_read_cpu
  printf '%-52s %s   (CPU %s)\n' "The whole run" "$(timed_minutes $(($(date +%s) - run_started)))" \
    "$(timed_minutes "$timed_cpu_now")" >&2
  if [ -n "$windows_app_left_out" ]; then
    echo "$windows_app_left_out" >&2
  fi
  [ "$status" = 0 ] || echo "The test command FAILED (status $status)." >&2
}
trap summary EXIT

if [ -z "${VANTOREL_QT_ARCHIVES+set}" ] && [ -d ../shared/qt-windows ]; then
  VANTOREL_QT_ARCHIVES="$(cd ../shared/qt-windows && pwd)"
  export VANTOREL_QT_ARCHIVES
fi

if [ "${VANTOREL_WINDOWS_APP:-}" = 0 ]; then
  timed "Set-up: packages" scripts/setup-deps.sh --windows
else
  timed "Set-up: packages" scripts/setup-deps.sh --windows-app
fi

# Whether the Windows step takes in the app, decided now. Qt for Windows
# at hand costs seconds; built from source it takes about 40 minutes on two
# cores, and with every other step the run would not stay within CI's 90
# minutes. With four cores or more it does.
windows_tests="scripts/run-windows-tests.sh"
case "${VANTOREL_WINDOWS_APP:-}" in
  0)
    windows_tests="scripts/run-windows-tests.sh --engine-only"
    windows_app_left_out="The Windows app was left out (VANTOREL_WINDOWS_APP=0)."
    ;;
  1) ;;
  *)
    if scripts/build-windows-qt.sh --check; then
      :
    elif [ "$jobs" -ge 4 ]; then
      echo "Qt for Windows will be built from source in the Windows step ($jobs cores)." >&2
    else
      windows_tests="scripts/run-windows-tests.sh --engine-only"
      windows_app_left_out="$(
        cat <<EOF
*****************************************************************************
* THE WINDOWS APP IS LEFT OUT OF THIS RUN: Qt for Windows is neither cached
* nor at hand as an archive of its key (see above), and building it from
* source takes about 40 minutes on $jobs cores, which with the other steps
* would not fit in CI's 90 minutes. The engine, the command line and
* their tests are still built and run for Windows. To take the app in: put
* the archive in ../shared/qt-windows or \$VANTOREL_QT_ARCHIVES
* (scripts/build-windows-qt.sh --archive DIR writes one), or build Qt once
* (scripts/build-windows-qt.sh), or set VANTOREL_WINDOWS_APP=1.
*****************************************************************************
EOF
      )"
      echo "$windows_app_left_out" >&2
    fi
    ;;
esac

# The full build: engine, command line, app, tests and benchmarks.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
timed "Linux, full: build (app, CLI, tests, benchmarks)" cmake --build build/test -j "$jobs"
timed "Linux, full: tests" ctest --test-dir build/test --output-on-failure -j "$jobs"
# The Debian package of that build: made, checked, installed and removed.
timed "Linux: Debian package" scripts/test-linux-package.sh build/test

# Under a sanitizer ($1): asan builds everything but the benchmarks with
# ASan and UBSan and runs the engine's and the widgets' tests; tsan builds
# the engine, the command line and their tests with TSan (Qt itself is not
# built for it, so the widgets would only give false reports). The tsan
# build is the engine alone, without Qt (VANTOREL_GUI=OFF): it also proves
# that the engine, the command line and the engine tests link no widget
# code. Unoptimised builds compile fastest; any report fails.
sanitized() {
  case "$1" in
    asan) options="-DVANTOREL_SANITIZE=ON -DVANTOREL_GUI=ON" ;;
    tsan) options="-DVANTOREL_TSAN=ON -DVANTOREL_GUI=OFF" ;;
  esac
  # shellcheck disable=SC2086 # the options, split on purpose
  cmake -S . -B "build/$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_BENCH=OFF $options
  timed "Linux, $1: build" cmake --build "build/$1" -j "$jobs"
  timed "Linux, $1: tests" env ASAN_OPTIONS=detect_leaks=1 TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir "build/$1" --output-on-failure -j "$jobs"
}
sanitized asan
sanitized tsan

# Everything for Windows in one tree, its tests under Wine and the smoke run
# of the app.
# shellcheck disable=SC2086 # the script and its option
timed "Windows: all of the above" $windows_tests
