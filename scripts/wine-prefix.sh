# Sourced by the scripts that run Windows programs: Wine in a prefix of the
# clone's own (build/wine), made once (about 20 s), its server stopped when
# the script exits. Debian keeps its 64-bit loader out of PATH.
export WINEPREFIX="$(pwd)/build/wine" WINEDEBUG=-all WINE=/usr/lib/wine/wine64
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  "$WINE" wineboot -i 2>/dev/null
fi
# Wine links the profile's Desktop, Documents and other folders to the Linux
# home: made plain folders here, so that a test can never reach the home.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$link" ]; then
    rm "$link" && mkdir "$link"
  fi
done
