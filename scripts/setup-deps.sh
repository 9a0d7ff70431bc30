#!/bin/sh
# Installs the Debian packages Vantorel needs to build, test and run, only
# those missing. With --windows, also the MinGW-w64 cross tools, Wine and the
# GoogleTest sources for the Windows build and its tests under Wine. Run as
# root (or with sudo available).
set -eu

# Fonts: Inter for the interface, Noto CJK for the Chinese texts, Noto Color
# Emoji for the pictographs, and Symbola for the symbols no other of them
# has ("⧉" U+29C9, "⎘" U+2398); the widget tests check every character.
PACKAGES="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  tzdata fonts-noto-cjk fonts-noto-color-emoji fonts-inter fonts-symbola"

# The posix thread model of the cross compiler gives std::thread.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 googletest
  python3"

if [ "${1:-}" = "--windows" ]; then
  PACKAGES="$PACKAGES $WINDOWS_PACKAGES"
fi

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
