#!/usr/bin/env bash
# Builds the game and plays it: a window where there is a display, otherwise an offscreen run
# in which the simulated player drives, printing each attempt, and screenshots go to out/screenshots/.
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
# The simulated player drives (the first levels, tutorial included), printing each attempt as it
# ends; a picture every 300 frames (5 s), and the last frame.
echo "play: no display here; the simulated player drives offscreen, screenshots go to out/screenshots/"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" exec "$game" --deterministic --autoplay --levels 3 \
  --frames 6000 --prefs "$root/out/play.sqlite" --report "$root/out/autoplay.jsonl" \
  --screenshot-dir "$root/out/screenshots" --screenshot-every 300 \
  --screenshot "$root/out/screenshots/last.png" "$@"
