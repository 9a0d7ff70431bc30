#!/bin/sh
# Installs what is missing, builds Vantorel and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF
cmake --build build/release --target vantorel vantorel-cli
exec build/release/app/vantorel
