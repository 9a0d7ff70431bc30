#!/bin/sh
# Installs the Debian packages Vantorel needs to build, test and run, only
# those missing. With --windows, also the MinGW-w64 cross tools, Wine and the
# GoogleTest sources for the Windows build and its tests under Wine. With
# --windows-app, also what the Windows app takes besides: xz to unpack Qt
# for Windows from an archive, NSIS for its setup program, and Xvfb, xdotool
# and ImageMagick for the smoke run. With --qt-source, also what building Qt for Windows from
# Debian's source package takes: a deb-src entry and dpkg-dev for
# `apt-get source`. Run as root (or with sudo available).
set -eu

# Fonts: Inter for the interface, Noto CJK for the Chinese texts, Noto Color
# Emoji for the pictographs, and Symbola for the symbols no other of them
# has ("⧉" U+29C9, "⎘" U+2398); the widget tests check every character.
# The program's own symbol font is made from Noto's (fonts-noto-core,
# fonts-noto-mono) with fontTools, its icon with rsvg-convert and icotool.
# The Linux package: CPack's dependencies come from dpkg-shlibdeps (dpkg-dev,
# file); the menu entry and metainfo are checked with desktop-file-validate
# and appstreamcli.
PACKAGES="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  tzdata fonts-noto-cjk fonts-noto-color-emoji fonts-inter fonts-symbola
  fonts-noto-core fonts-noto-mono python3-fonttools librsvg2-bin icoutils
  dpkg-dev file desktop-file-utils appstream
  ntfs-3g"

# The posix thread model of the cross compiler gives std::thread.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 googletest
  python3"

WINDOWS_APP_PACKAGES="xz-utils perl xvfb xauth xdotool imagemagick nsis"
QT_SOURCE_PACKAGES="dpkg-dev"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
case "${1:-}" in
  --windows) PACKAGES="$PACKAGES $WINDOWS_PACKAGES" ;;
  --windows-app) PACKAGES="$PACKAGES $WINDOWS_PACKAGES $WINDOWS_APP_PACKAGES" ;;
  --qt-source)
    PACKAGES="$PACKAGES $WINDOWS_PACKAGES $WINDOWS_APP_PACKAGES $QT_SOURCE_PACKAGES"
    ;;
esac
# Another apt run on the machine holds the lock for a while: wait for it.
APT_GET="apt-get -o DPkg::Lock::Timeout=600"

# `apt-get source` needs the source indexes of the suites the binaries come
# from: a deb-src twin of each entry of Debian's archive, added once.
if [ "${1:-}" = "--qt-source" ] &&
  ! grep -rqsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d; then
  echo "Adding deb-src entries to /etc/apt/sources.list.d/vantorel-deb-src.*"
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    # One stanza per paragraph.
    awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$list"
  done | $SUDO tee /etc/apt/sources.list.d/vantorel-deb-src.sources > /dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n '/debian/s/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list |
      $SUDO tee /etc/apt/sources.list.d/vantorel-deb-src.list > /dev/null
  fi
  $SUDO $APT_GET update -qq
fi

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $SUDO $APT_GET update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO $APT_GET install -y -qq --no-install-recommends $missing
fi
