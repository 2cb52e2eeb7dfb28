#!/bin/sh
# wine_run.sh -- runs a program of the Windows build under Wine, quietly, in a
# Wine prefix of the test build's own (RAVMEL_WINE_PREFIX, made on first use).
# Arguments: the .exe and its arguments; Unix paths reach it as Z:\ paths.
# The Wine tests take turns (one prefix); each program starts a Wine server
# of its own, so a window run never meets a server started without a display.
set -eu
: "${RAVMEL_WINE_PREFIX:?the Wine prefix to use}"
export WINEPREFIX="$RAVMEL_WINE_PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot --init > /dev/null 2>&1 || true
    wineserver --wait || true
fi
wineserver --wait 2> /dev/null || true
exec wine "$@"
