#!/usr/bin/env bash
# Builds the game and plays it: a window where there is a display, otherwise a headless
# autoplay run that prints its progress and writes screenshots to out/screenshots/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
"$here/setup.sh" release
game="$root/build/release/apps/game/tolvar_game"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
mkdir -p "$root/out/screenshots"
exec "$game" --headless --autoplay --frames 3000 --screenshot-dir "$root/out/screenshots" "$@"
