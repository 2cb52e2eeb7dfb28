#!/bin/sh
# wine_run.sh -- runs a program of the Windows build under Wine, quietly, in a
# Wine prefix of the test build's own (RAVMEL_WINE_PREFIX, made on first use).
# Arguments: the .exe and its arguments; Unix paths reach it as Z:\ paths.
set -eu
: "${RAVMEL_WINE_PREFIX:?the Wine prefix to use}"
export WINEPREFIX="$RAVMEL_WINE_PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot --init > /dev/null 2>&1 || true
    wineserver --wait || true
fi
exec wine "$@"
