#!/bin/sh
# Builds the Windows app, the folder a user unzips and runs, and the setup
# program that installs it:
#   build/win-app/Vantorel/           vantorel.exe with the DLLs, plugins and
#                                     translations it loads, and a qt.conf
#   build/win-app/Vantorel-win64.zip  that folder, zipped
#   build/win-app/Vantorel-<version>-setup.exe
#                                     the setup program (NSIS), which installs
#                                     that folder's files
# Qt for Windows comes from build-windows-qt.sh (unpacked from an archive or
# built, once per machine). The app is built in the Windows build tree,
# build/win, configured with Qt; with --with-tests every target of that tree
# is built at once, the command line and the engine and widget tests too,
# which run-windows-tests.sh then runs. Installs what is missing first.
set -eu
cd "$(dirname "$0")/.."
targets="--target vantorel vantorel_setup_bitmap"
built="the app"
case "$#:${1:-}" in
  0:) ;;
  1:--with-tests)
    targets=""
    built="engine, CLI, app and their tests"
    ;;
  *)
    echo "usage: $0 [--with-tests]" >&2
    exit 2
    ;;
esac
scripts/setup-deps.sh --windows-app
. scripts/timed.sh
here="$(pwd)"
qt="$(timed "Windows: Qt for Windows at hand" scripts/build-windows-qt.sh)"
gtest_dir="$(timed "Windows: GoogleTest for Windows" scripts/build-windows-gtest.sh)"

# Qt's toolchain file finds Qt; it loads the project's for the compilers.
build=build/win
scripts/configure-windows.sh "$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DVANTOREL_GUI=ON -DGTest_DIR="$gtest_dir"
# shellcheck disable=SC2086 # no target (all of them) or one
timed "Windows: build $built" cmake --build "$build" -j "$(nproc)" $targets

# No windeployqt here (Qt builds it on Windows hosts only): the folder is put
# together by hand. The plugins and translations sit beside the program,
# where qt.conf tells Qt to look.
app=build/win-app/Vantorel
rm -rf "$app" build/win-app/Vantorel-win64.zip build/win-app/Vantorel-*-setup.exe
mkdir -p "$app/platforms" "$app/styles" "$app/translations" "$app/licenses"
cp "$build/app/vantorel.exe" "$app/"
cp "$qt/plugins/platforms/qwindows.dll" "$app/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$app/styles/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$app/translations/"
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' > "$app/qt.conf"

# The DLLs the program and the plugins import, and theirs in turn, from Qt
# and from the MinGW runtime; any other import is Windows's own.
cxx=x86_64-w64-mingw32-g++-posix
dll_folders="$qt/bin $(dirname "$($cxx -print-file-name=libstdc++-6.dll)") \
  $(dirname "$($cxx -print-file-name=libwinpthread-1.dll)")"
imports_of() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}
pending="$app/vantorel.exe $app/platforms/qwindows.dll $app/styles/qwindowsvistastyle.dll"
while [ -n "$pending" ]; do
  next=""
  for binary in $pending; do
    for dll in $(imports_of "$binary"); do
      [ -e "$app/$dll" ] && continue
      for folder in $dll_folders; do
        if [ -e "$folder/$dll" ]; then
          cp "$folder/$dll" "$app/"
          next="$next $app/$dll"
          break
        fi
      done
    done
  done
  pending="$next"
done

# Debian's MinGW runtime DLLs and a release build still carry symbols the
# user's machine has no use for (libstdc++ alone is 23 MB with them).
find "$app" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded

# The licences of what the folder holds, as Debian's packages state them:
# Qt (LGPL-3, linked as replaceable DLLs), the GCC runtime, MinGW-w64's
# winpthreads, and Inter and Noto, whose glyphs the program carries (SIL
# Open Font License).
cp /usr/share/doc/libqt6core6/copyright "$app/licenses/Qt.txt"
cp /usr/share/common-licenses/LGPL-3 "$app/licenses/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$app/licenses/GPL-3.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$app/licenses/GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$app/licenses/MinGW-w64.txt"
cp /usr/share/doc/fonts-inter/copyright "$app/licenses/Inter.txt"
cp /usr/share/doc/fonts-noto-core/copyright "$app/licenses/Noto.txt"

(cd build/win-app && cmake -E tar cf Vantorel-win64.zip --format=zip Vantorel)

# The setup program installs the folder's files, listed one by one for its
# uninstaller; the version and icon come from the build tree.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
setup="build/win-app/Vantorel-$version-setup.exe"
python3 packaging/windows/setup_files.py "$app" build/win-app/setup-files.nsh
timed "Windows: setup program" makensis -V2 -INPUTCHARSET UTF8 -DBUILD_DIR="$here/$build" \
  -DFILES="$here/build/win-app/setup-files.nsh" -DOUT_FILE="$here/$setup" \
  packaging/windows/vantorel.nsi
echo "Windows app: $app ($(du -sh "$app" | cut -f 1)), build/win-app/Vantorel-win64.zip," \
  "$setup ($(du -sh "$setup" | cut -f 1))"
