#!/bin/sh
# Builds Qt for 64-bit Windows (MinGW-w64) from Debian's qt6-base source
# package, once per machine: the result is kept outside the clone, in
#   ${VANTOREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantorel}/qt-<version>-win64-<hash>
# where <version> is the Debian version of qt6-base-dev (whose host tools,
# moc, rcc and uic, the cross build uses) and <hash> covers the patches,
# the options and the toolchain in scripts/qt-windows/ and cmake/. A cache
# that exists is reused. Prints the install folder (and nothing else) on
# stdout.
# Takes about 40 minutes on two cores; the build log is kept beside it.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --windows-app >&2
here="$(pwd)"
recipe="$here/scripts/qt-windows"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"

version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
hash="$(cat "$recipe"/*.patch "$recipe/options.cmake" "$toolchain" | sha256sum | cut -c 1-12)"
cache="${VANTOREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantorel}"
name="qt-$version-win64-$hash"
prefix="$cache/$name"
mkdir -p "$cache"

# Another clone on this machine may be building the same Qt: wait for it.
exec 9> "$cache/$name.lock"
flock 9

# The stamp is written last, so an interrupted build is never taken as done.
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/$name.work"
rm -rf "$work" "$prefix"
mkdir -p "$work"
log="$cache/$name.log"
echo "Building Qt $version for Windows into $prefix (log: $log)" >&2
{
  # `apt-get source` unpacks and applies Debian's own patches.
  (cd "$work" && apt-get source -qq "qt6-base=$version")
  src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
  for patch in "$recipe"/*.patch; do
    patch -d "$src" -p1 --forward < "$patch"
  done

  # A compiler launcher from the environment is left out: Qt's precompiled
  # headers defeat it and the objects are built once anyway.
  env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
    cmake -S "$src" -B "$work/build" -G Ninja -C "$recipe/options.cmake" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # Every target: a partial build cannot be installed.
  nice cmake --build "$work/build" -j "$(nproc)"
  cmake --install "$work/build"
} > "$log" 2>&1 || {
  tail -n 40 "$log" >&2
  echo "Building Qt for Windows failed; the whole log is $log" >&2
  exit 1
}
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
