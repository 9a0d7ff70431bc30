#!/bin/sh
# Makes the Debian package from a built tree (default build/test, the test
# command's full build) and tests it: `cpack -G DEB` writes
# vantorel_<version>_amd64.deb, which must hold the programs, the menu
# entry, the metainfo and the icons in their places; desktop-file-validate
# and appstreamcli validate its menu entry and metainfo; then it is
# installed on this machine with apt-get (as root, or through sudo), the
# installed programs must answer --version with the project's version, and
# it is removed again.
set -eu
cd "$(dirname "$0")/.."
tree="${1:-build/test}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
fail() {
  echo "test-linux-package.sh: $*" >&2
  exit 1
}

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")"
package="vantorel_${version}_amd64.deb"
rm -f "$tree/$package"
(cd "$tree" && cpack -G DEB > cpack.log) || {
  cat "$tree/cpack.log" >&2
  exit 1
}
deb="$(pwd)/$tree/$package"
[ -f "$deb" ] || fail "cpack wrote no $package"

contents="$(dpkg-deb --contents "$deb" | awk '{ print $NF }')"
expected="./usr/bin/vantorel ./usr/bin/vantorel-cli
  ./usr/share/applications/org.vantorel.vantorel.desktop
  ./usr/share/metainfo/org.vantorel.vantorel.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/vantorel.svg
  ./usr/share/doc/vantorel/Inter-font-copyright ./usr/share/doc/vantorel/Noto-fonts-copyright"
for size in 16 24 32 48 64 128 256; do
  expected="$expected ./usr/share/icons/hicolor/${size}x${size}/apps/vantorel.png"
done
for path in $expected; do
  echo "$contents" | grep -qxF "$path" || fail "$package lacks $path"
done
depends="$(dpkg-deb --field "$deb" Depends)"
for dependency in libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk; do
  echo "$depends" | grep -q "$dependency" || fail "$package does not depend on $dependency: $depends"
done

unpacked="$tree/package-contents"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/org.vantorel.vantorel.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.vantorel.vantorel.metainfo.xml"

DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" > /dev/null
for program in vantorel vantorel-cli; do
  answer="$(/usr/bin/$program --version)"
  [ "$answer" = "Vantorel $version" ] || fail "/usr/bin/$program --version answered '$answer'"
done
[ -f /usr/share/applications/org.vantorel.vantorel.desktop ] || fail "no menu entry once installed"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 remove -y -qq vantorel > /dev/null
echo "Linux package: $deb ($(du -h "$deb" | cut -f 1)) built, checked, installed and removed"
