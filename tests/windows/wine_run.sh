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
    # Wine's own dialog font has no Hangul, where Windows falls back on its
    # Korean font: message boxes here take Unifont (Debian's fonts-unifont).
    for face in Tahoma "MS Shell Dlg"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d Unifont /f \
            > /dev/null 2>&1 || true
    done
    wineserver --wait || true
fi
wineserver --wait 2> /dev/null || true
exec wine "$@"
