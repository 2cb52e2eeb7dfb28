#!/bin/sh
# ravmel-headless.sh -- ravmel-headless.exe of the Windows build (RAVMEL_WINDOWS_DIR) under Wine, for the tests.
exec "$(dirname "$0")/wine_run.sh" "${RAVMEL_WINDOWS_DIR:?the Windows folder}/ravmel-headless.exe" "$@"
