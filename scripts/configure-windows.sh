#!/bin/sh
# Configures the Windows build tree, build/win, with the toolchain file $1
# and the CMake options after it: the project's toolchain for the engine,
# the command line and the engine tests alone, Qt for Windows's toolchain
# (which loads the project's) for everything, the app and the widget tests
# included. CMake reads a toolchain file only when a tree is first
# configured, so a tree made with another one is configured afresh.
set -eu
cd "$(dirname "$0")/.."
toolchain="$1"
shift
tree=build/win
fresh=""
if [ -f "$tree/CMakeCache.txt" ] &&
  [ "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$tree/CMakeCache.txt")" != "$toolchain" ]; then
  echo "configure-windows.sh: $tree was configured with another toolchain file; configuring it afresh" >&2
  fresh=--fresh
fi
cmake $fresh -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOREL_BENCH=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@"
