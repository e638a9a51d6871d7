#!/usr/bin/env bash
# Builds the game and plays it: a window where there is a display, otherwise an offscreen run
# that prints its progress and writes screenshots to out/screenshots/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
"$here/setup.sh" release
game="$root/build/release/apps/game/tolvar_game"
export TOLVAR_RESOURCE_ROOT="${TOLVAR_RESOURCE_ROOT:-$root/build/release/resources}"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
mkdir -p "$root/out/screenshots"
echo "play: no display here; running offscreen, screenshots go to out/screenshots/"
exec "$game" --deterministic --frames 900 --screenshot-dir "$root/out/screenshots" --screenshot-every 150 \
  --screenshot "$root/out/screenshots/last.png" "$@"
