#!/bin/sh
# Qt for 64-bit Windows (MinGW-w64), from Debian's qt6-base source package,
# once per machine: the result is kept outside the clone, in
#   ${VANTOREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantorel}/qt-<version>-win64-<hash>
# where <version> is the Debian version of qt6-base-dev (whose host tools,
# moc, rcc and uic, the cross build uses) and <hash> covers the patches,
# the options and the toolchain in scripts/qt-windows/ and cmake/. That name
# is the key: a cache that exists is reused.
#
# When the folder named by VANTOREL_QT_ARCHIVES holds <key>.tar.xz with a
# matching <key>.tar.xz.sha256, Qt is unpacked from it (seconds) instead of
# built (about 40 minutes on two cores); a missing, damaged or differently
# keyed archive is reported on stderr and Qt is built from source.
#
#   build-windows-qt.sh                prints the install folder (and nothing
#                                      else) on stdout
#   build-windows-qt.sh --archive DIR  also writes DIR/<key>.tar.xz and its
#                                      .sha256, and prints the archive's path
#   build-windows-qt.sh --check        builds nothing; succeeds when Qt is
#                                      cached or an archive is at hand, and
#                                      otherwise says why not on stderr
set -eu
usage="usage: $0 [--archive DIR | --check]"
archive_dir=""
check=0
case "$#:${1:-}" in
  0:) ;;
  1:--check) check=1 ;;
  2:--archive)
    mkdir -p "$2"
    archive_dir="$(cd "$2" && pwd)"
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac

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
# Qt's build folder, named in qmake's .prl and .pri files.
work="$cache/$name.work"
log="$cache/$name.log"
mkdir -p "$cache"

say() {
  echo "build-windows-qt.sh: $*" >&2
}

# Temporary folders beside the cache go when the script ends, however it
# ends; a failed build shows the end of its log.
scratch=""
building=0
on_exit() {
  status=$?
  [ -z "$scratch" ] || rm -rf "$scratch"
  if [ "$building" = 1 ] && [ "$status" != 0 ]; then
    tail -n 40 "$log" >&2
    say "building Qt for Windows failed; the whole log is $log"
  fi
}
trap on_exit EXIT

# Prints the path of the archive in $VANTOREL_QT_ARCHIVES that holds this
# key's Qt, or says on stderr why there is none to take. Only checks: the
# caller decides.
matching_archive() {
  folder="${VANTOREL_QT_ARCHIVES:-}"
  if [ -z "$folder" ]; then
    say "no archive to take Qt from: VANTOREL_QT_ARCHIVES names no folder."
    return 1
  fi
  file="$folder/$name.tar.xz"
  if [ ! -f "$file" ]; then
    if [ ! -d "$folder" ]; then
      say "no folder $folder, so no archive to take Qt from."
      return 1
    fi
    others="$(cd "$folder" && ls -d qt-*-win64-*.tar.xz 2>/dev/null | tr '\n' ' ')" || true
    if [ -n "$others" ]; then
      say "$folder holds ${others}but not $name.tar.xz: an archive of another key" \
        "was built from another qt6-base version, patch, option or toolchain file" \
        "and is not used."
    else
      say "no archive $name.tar.xz in $folder."
    fi
    return 1
  fi
  if [ ! -f "$file.sha256" ]; then
    say "$file has no $name.tar.xz.sha256 beside it, so it cannot be checked and is not used."
    return 1
  fi
  expected="$(cut -d ' ' -f 1 "$file.sha256")"
  actual="$(sha256sum < "$file" | cut -d ' ' -f 1)"
  if [ "$actual" != "$expected" ]; then
    say "$file is damaged and not used: its SHA-256 is $actual," \
      "its .sha256 file says $expected."
    return 1
  fi
  echo "$file"
}

# Puts this machine's paths where the archive has placeholders, as a
# package manager relocates a prefix.
relocate() {
  grep -rlIZ -e @QT_PREFIX@ -e @QT_BUILD_DIR@ -e @PROJECT_TOOLCHAIN@ "$1" |
    QT_PREFIX="$prefix" QT_BUILD_DIR="$work" PROJECT_TOOLCHAIN="$toolchain" \
      xargs -0 -r perl -pi -e 's/\@(QT_PREFIX|QT_BUILD_DIR|PROJECT_TOOLCHAIN)\@/$ENV{$1}/g'
  # qmake finds the host tools through a path relative to bin/, which
  # depends on how deep the prefix lies.
  host_prefix="$(realpath -m --relative-to="$prefix/bin" /usr)"
  sed -i "s|^HostPrefix=.*|HostPrefix=$host_prefix|" "$1/bin/target_qt.conf"
}

# The reverse, on a copy: this machine's paths become placeholders. Qt's
# build folder first, as its name begins with the prefix.
put_placeholders() {
  grep -rlIZ -F -e "$prefix" -e "$toolchain" "$1" |
    QT_PREFIX="$prefix" QT_BUILD_DIR="$work" PROJECT_TOOLCHAIN="$toolchain" \
      xargs -0 -r perl -pi -e '
        s/\Q$ENV{QT_BUILD_DIR}\E/\@QT_BUILD_DIR\@/g;
        s/\Q$ENV{QT_PREFIX}\E/\@QT_PREFIX\@/g;
        s/\Q$ENV{PROJECT_TOOLCHAIN}\E/\@PROJECT_TOOLCHAIN\@/g'
}

# Unpacks the archive into a temporary folder beside the cache, checks that
# it holds this key's finished Qt and nothing else, relocates it and renames
# it into place. When the archive holds something else, it says so and
# leaves the cache as it was.
take_archive() {
  scratch="$(mktemp -d "$cache/$name.unpack.XXXXXX")"
  tar -xJf "$1" -C "$scratch"
  held="$(ls -A "$scratch" | tr '\n' ' ')"
  if [ "$held" != "$name " ] || [ ! -f "$scratch/$name/.complete" ]; then
    say "$1 holds ${held:-nothing }instead of $name/ with its .complete stamp" \
      "and is not used."
    rm -rf "$scratch"
    scratch=""
    return 0
  fi
  relocate "$scratch/$name"
  rm -rf "$prefix"
  mv "$scratch/$name" "$prefix"
  rm -rf "$scratch"
  scratch=""
  say "Qt for Windows taken from $1."
}

compile_qt() {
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
}

build_from_source() {
  scripts/setup-deps.sh --qt-source >&2
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  say "building Qt $version for Windows into $prefix (about 40 minutes on two cores;" \
    "log: $log)"
  # Not in a condition, so that any failing step stops the build at once.
  building=1
  compile_qt > "$log" 2>&1
  building=0
  rm -rf "$work"
  # The stamp is written last, so an interrupted build is never taken as done.
  touch "$prefix/.complete"
}

# Writes $archive_dir/<key>.tar.xz from a copy of the install folder, then
# its checksum: a reader never finds an archive whose .sha256 vouches for
# other bytes.
write_archive() {
  scratch="$(mktemp -d "$cache/$name.archive.XXXXXX")"
  cp -a "$prefix" "$scratch/$name"
  put_placeholders "$scratch/$name"
  archive="$archive_dir/$name.tar.xz"
  rm -f "$archive.sha256"
  XZ_OPT='-6 -T2' tar --sort=name --owner=0 --group=0 --numeric-owner \
    -cJf "$scratch/$name.tar.xz" -C "$scratch" "$name"
  mv "$scratch/$name.tar.xz" "$archive"
  (cd "$archive_dir" && sha256sum "$name.tar.xz") > "$scratch/sum"
  mv "$scratch/sum" "$archive.sha256"
  rm -rf "$scratch"
  scratch=""
  say "wrote $archive and $archive.sha256."
}

if [ "$check" = 1 ]; then
  [ -f "$prefix/.complete" ] || matching_archive > /dev/null
  exit
fi

# Another clone on this machine may be building or unpacking the same Qt:
# wait for it.
exec 9> "$cache/$name.lock"
flock 9
rm -rf "$cache/$name".unpack.* "$cache/$name".archive.*

# No step of taking or building Qt runs inside a condition, where `set -e`
# would not stop it.
if [ ! -f "$prefix/.complete" ]; then
  archive="$(matching_archive)" || archive=""
  if [ -n "$archive" ]; then
    take_archive "$archive"
  fi
fi
if [ ! -f "$prefix/.complete" ]; then
  build_from_source
fi

if [ -n "$archive_dir" ]; then
  write_archive
  echo "$archive_dir/$name.tar.xz"
else
  echo "$prefix"
fi
