#!/bin/sh
# wine_test.sh -- runs one Wine test, or skips it (77) when the Windows build
# (RAVMEL_WINDOWS_DIR, made by ./dev windows) or Wine is not there.
# Arguments: the test's command and its arguments.
set -eu
if [ ! -f "${RAVMEL_WINDOWS_DIR:-}/ravmel.exe" ] || ! command -v wine > /dev/null; then
    echo "skipped: no Windows build in '${RAVMEL_WINDOWS_DIR:-}' (./dev windows makes it) or no Wine"
    exit 77
fi
exec "$@"
