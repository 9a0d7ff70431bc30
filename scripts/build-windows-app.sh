#!/bin/sh
# Builds the Windows app and the folder a user unzips and runs:
#   build/win-app/Vantorel/           vantorel.exe with the DLLs, plugins and
#                                     translations it loads, and a qt.conf
#   build/win-app/Vantorel-win64.zip  that folder, zipped
# Qt for Windows comes from build-windows-qt.sh (unpacked from an archive or
# built, once per machine). The app is built in the Windows build tree,
# build/win, configured with Qt; with --with-tests every target of that tree
# is built at once, the command line and the engine and widget tests too,
# which run-windows-tests.sh then runs. Installs what is missing first.
set -eu
cd "$(dirname "$0")/.."
targets="--target vantorel"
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
rm -rf "$app" build/win-app/Vantorel-win64.zip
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
# winpthreads, and Inter (SIL Open Font License).
cp /usr/share/doc/libqt6core6/copyright "$app/licenses/Qt.txt"
cp /usr/share/common-licenses/LGPL-3 "$app/licenses/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$app/licenses/GPL-3.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$app/licenses/GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$app/licenses/MinGW-w64.txt"
cp /usr/share/doc/fonts-inter/copyright "$app/licenses/Inter.txt"

(cd build/win-app && cmake -E tar cf Vantorel-win64.zip --format=zip Vantorel)
echo "Windows app: $app ($(du -sh "$app" | cut -f 1)), build/win-app/Vantorel-win64.zip"
