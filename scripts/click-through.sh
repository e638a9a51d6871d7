#!/usr/bin/env bash
# The game in a real X window (Xvfb), driven by synthesised mouse clicks at the buttons' screen
# positions: loading -> menu -> the level (a held finger drives) -> finish -> next -> menu -> store
# -> upgrade -> back to the menu, once at 1080x1920 (portrait) and once at 1920x1080 (landscape),
# with a screenshot of every screen in OUT/<width>x<height>/NN_<screen>.png.
# Usage: scripts/click-through.sh [OUT] [SIZES]   (default OUT: out/click-through; SIZES:
# "1080x1920 1920x1080"). Needs Xvfb, xdotool and ImageMagick's import (scripts/packages.txt).
# Exits non-zero when a screen it waits for does not come.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="${1:-$root/out/click-through}"
sizes="${2:-1080x1920 1920x1080}"
game="${TOLVAR_GAME:-$root/build/release/apps/game/tolvar_game}"
export TOLVAR_RESOURCE_ROOT="${TOLVAR_RESOURCE_ROOT:-$root/build/release/resources}"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "click-through: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$game" ] || { echo "click-through: no game at $game (build first)" >&2; exit 2; }

xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  game_pid="" xvfb_pid=""
}
trap cleanup EXIT

# The interface's geometry, as the game lays it out: the canvas matches the 1920-unit height on
# screens of 9:16 or wider and the 1080-unit width on narrower ones; screens taller than 2:1 keep
# 110 units at the top and 70 at the bottom clear. An element is anchored and pivoted at (ax, ay)
# of its screen, offset by (px, py), of size (w, h). Prints its middle in window pixels.
at() {
  awk -v W="$W" -v H="$H" -v ax="$1" -v ay="$2" -v px="$3" -v py="$4" -v w="$5" -v h="$6" 'BEGIN {
    s = (W / H >= 1080 / 1920 - 1e-4) ? H / 1920 : W / 1080
    top = 0; bottom = 0
    if (H / W > 2 + 1e-4) { top = 110; bottom = 70 }
    rw = W / s; rh = H / s - top - bottom
    cx = ax * rw + px + (0.5 - ax) * w
    cy = bottom + ay * rh + py + (0.5 - ay) * h
    printf "%d %d\n", cx * s, H - cy * s }'
}

shot_index=0
shot() {
  shot_index=$((shot_index + 1))
  local file
  file="$dir/$(printf '%02d' "$shot_index")_$1.png"
  import -display "$DISPLAY" -window "$wid" "$file"
  echo "click-through: $W x $H: $1 -> $file"
}

# The colour (RRGGBB) of one window pixel.
pixel() {
  import -display "$DISPLAY" -window "$wid" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# Waits (at most $4 s) until the pixel at ($1, $2) is a colour $3 accepts: green, orange, any.
wait_for() {
  local x=$1 y=$2 want=$3 limit=$4 start=$SECONDS c r g b
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    c="$(pixel "$x" "$y")"
    if [ -n "$c" ]; then
      r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
      case "$want" in
        green) [ $g -gt 150 ] && [ $g -gt $((r + 40)) ] && [ $g -gt $((b + 40)) ] && return 0 ;;
        orange) [ $r -gt 200 ] && [ $g -gt 90 ] && [ $b -lt 110 ] && return 0 ;;
      esac
    fi
    [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null && { echo "click-through: the game quit" >&2; return 1; }
    sleep 0.5
  done
  echo "click-through: $W x $H: no $want at ($x, $y) after ${limit} s" >&2
  return 1
}

click() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
}

run_size() {
  W=${1%x*} H=${1#*x}
  dir="$out/${W}x${H}"
  rm -rf "$dir"
  mkdir -p "$dir"
  shot_index=0
  local display=":$((90 + RANDOM % 9))"
  Xvfb "$display" -screen 0 "${W}x${H}x24" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  "$game" --size "${W}x${H}" --seed 1 --start-level 1 --prefs "$dir/prefs.sqlite" --log "$dir/game.log" \
    >"$dir/stdout.log" 2>&1 &
  game_pid=$!
  wid="$(xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)"
  xdotool windowmove "$wid" 0 0

  sleep 4
  shot loading
  # The menu: the store button (orange) stands at the lower left once loading ends.
  read -r sx sy < <(at 0 0 50 380 260 150)
  wait_for "$((sx - 60))" "$sy" orange 60
  sleep 1.5
  shot menu

  # The level: hold in the middle of the view to drive, lifting now and then as a careful
  # player would, until the finish screen's green NEXT button stands.
  read -r nx ny < <(at 0.5 0 0 330 560 190)
  xdotool mousemove --window "$wid" $((W / 2)) $((H / 2))
  xdotool mousedown 1
  sleep 3
  shot game
  local start=$SECONDS finished=0
  while [ $((SECONDS - start)) -lt 150 ]; do
    sleep 1
    if wait_for "$((nx - 150))" "$ny" green 1 2>/dev/null; then finished=1; break; fi
  done
  xdotool mouseup 1
  if [ $finished -eq 0 ]; then shot stuck; echo "click-through: no finish" >&2; return 1; fi
  sleep 1.5
  shot finish
  click "$nx" "$ny"
  wait_for "$((sx - 60))" "$sy" orange 30
  sleep 1.5
  shot menu_next_level

  # The store: the upgrade button (green when the coins reach, else grey or an advert's purple).
  click "$sx" "$sy"
  sleep 2.5
  shot store
  read -r ux uy < <(at 0.5 1 0 -1322 600 168)
  click "$ux" "$uy"
  sleep 2
  shot store_upgrade
  read -r bx by < <(at 0 1 0 0 0 0)
  bx=$(awk -v x="$bx" -v s="$(awk -v W="$W" -v H="$H" 'BEGIN{print (W/H >= 1080/1920-1e-4) ? H/1920 : W/1080}')" 'BEGIN{printf "%d", x + 115 * s}')
  by=$(awk -v y="$by" -v s="$(awk -v W="$W" -v H="$H" 'BEGIN{print (W/H >= 1080/1920-1e-4) ? H/1920 : W/1080}')" 'BEGIN{printf "%d", y + 115 * s}')
  click "$bx" "$by"
  wait_for "$((sx - 60))" "$sy" orange 30
  sleep 1.5
  shot menu_after_store
  cleanup
}

for size in $sizes; do
  run_size "$size"
done
echo "click-through: every screen reached; pictures in $out"
