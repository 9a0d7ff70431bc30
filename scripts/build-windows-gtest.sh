#!/bin/sh
# Builds GoogleTest for Windows (build/win-gtest) from the sources Debian's
# googletest package installs, its top CMakeLists.txt being the shortest path
# of them. Prints the GTest_DIR to configure the tests with (and nothing
# else) on stdout.
set -eu
cd "$(dirname "$0")/.."
here="$(pwd)"
gtest_lists="$(dpkg -L googletest | grep '/CMakeLists.txt$' | awk '{ print length, $0 }' |
  sort -n | head -n 1 | cut -d ' ' -f 2-)"
cmake -S "$(dirname "$gtest_lists")" -B build/win-gtest -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$here/build/win-gtest/install" >&2
cmake --build build/win-gtest -j "$(nproc)" >&2
cmake --install build/win-gtest > /dev/null
echo "$here/build/win-gtest/install/lib/cmake/GTest"
