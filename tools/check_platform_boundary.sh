#!/bin/sh
# Fails when a file outside src/platform/ includes an SDL header: game code
# reaches the outside world only through platform.h.
src=${1:-src}
hits=$(grep -rlE '#[[:space:]]*include[[:space:]]*[<"]SDL' "$src" | grep -v "^$src/platform/")
if [ -n "$hits" ]; then
  echo "SDL included outside the platform layer:"; echo "$hits"; exit 1
fi
exit 0
