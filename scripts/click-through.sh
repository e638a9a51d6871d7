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

# The colour (RRGGBB) of one window pixel: from the last grab when it took that pixel, else read.
declare -A grabbed=()
pixel() {
  if [ -n "${grabbed["$1,$2"]:-}" ]; then
    echo "${grabbed["$1,$2"]}"
    return
  fi
  import -display "$DISPLAY" -window "$wid" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# Takes the window once and keeps the colours of the pixels "x,y" given (one picture for many
# questions, so a driving frame is not spent reading pixels one by one).
grab() {
  local format="" p values i=0
  grabbed=()
  for p in "$@"; do format+="%[hex:p{$p}] "; done
  read -r -a values < <(import -display "$DISPLAY" -window "$wid" -depth 8 miff:- 2>/dev/null |
    convert - -format "$format" info: 2>/dev/null) || true  # no newline at the end
  for p in "$@"; do
    if [ -n "${values[$i]:-}" ]; then grabbed["$p"]="${values[$i]:0:6}"; fi
    i=$((i + 1))
  done
}

# The pixels button_is reads for a button of width $1 and height $2 at (0, $3), as "x,y".
button_points() {
  local w=$1 h=$2 y=$3 x1 y1 x2 y2 x3 y3
  read -r x1 y1 < <(at 0.5 0 $((50 - w / 2)) $((y + 34)) 0 0)
  read -r x2 y2 < <(at 0.5 0 $((w / 2 - 50)) $((y + 34)) 0 0)
  read -r x3 y3 < <(at 0.5 0 0 $((y + h - 40)) 0 0)
  echo "$x1,$y1 $x2,$y2 $x3,$y3"
}

# Whether the pixel at ($1, $2) is of the colour $3: green (the go-on buttons) or orange.
is() {
  local c r g b
  c="$(pixel "$1" "$2")"
  [ -n "$c" ] || return 1
  r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
  case "$3" in
    green) [ $g -gt 150 ] && [ $g -gt $((r + 40)) ] && [ $g -gt $((b + 40)) ] ;;
    orange) [ $r -gt 200 ] && [ $g -gt 90 ] && [ $b -lt 110 ] ;;
    red) [ $r -gt 190 ] && [ $g -lt 140 ] && [ $b -lt 130 ] ;;
    purple) [ $b -gt 190 ] && [ $r -gt 100 ] && [ $g -lt 150 ] && [ $r -lt $((b - 20)) ] ;;
    *) return 1 ;;
  esac
}

# Whether the bottom-anchored button of width $2 and height $3 at (0, $4) from the middle of the
# bottom edge is of colour $1 at its lower left and right and above its caption (three pixels, so
# a patch of grass or kerb in the world does not pass for a button).
button_is() {
  local color=$1 w=$2 h=$3 y=$4 x1 y1 x2 y2 x3 y3
  # Below the caption and above the sprite's shadow; above the caption and below its top edge.
  read -r x1 y1 < <(at 0.5 0 $((50 - w / 2)) $((y + 34)) 0 0)
  read -r x2 y2 < <(at 0.5 0 $((w / 2 - 50)) $((y + 34)) 0 0)
  read -r x3 y3 < <(at 0.5 0 0 $((y + h - 40)) 0 0)
  is "$x1" "$y1" "$color" && is "$x2" "$y2" "$color" && is "$x3" "$y3" "$color"
}

# An advert (the desktop's house card) that waits for its close button (red, top right of the
# overlay, whose canvas blends the width's and the height's scale half and half): closes it.
close_advert() {
  local cx cy py
  read -r cx cy py < <(awk -v W="$W" -v H="$H" 'BEGIN { s = sqrt(W / 1080 * H / 1920)
    printf "%d %d %d\n", W - 115 * s, 115 * s, 115 * s + 55 * s }')
  if is "$cx" "$py" red; then
    sleep 0.3
    [ "${advert_shot:-0}" -eq 1 ] || { shot advert; advert_shot=1; }
    click "$cx" "$cy"
    sleep 1
    return 0
  fi
  return 1
}

# Waits (at most $1 s) for the menu (its orange store button) and meanwhile goes through what
# may stand in its way: an advert to close, the finish screen's NEXT (tapped once more if the
# first tap came as it grew in), the rating popup (closed once its close button is red).
settle_to_menu() {
  local start=$SECONDS qx qy cx cy
  read -r qx qy < <(at 0.5 0.5 425 325 0 0)
  read -r cx cy < <(at 0.5 0.5 425 285 0 0)
  while [ $((SECONDS - start)) -lt "$1" ]; do
    is "$ox" "$oy" orange && return 0
    close_advert && continue
    if button_is green 560 190 330; then
      click "$nx" "$ny"
      sleep 1
    elif is "$cx" "$cy" red; then
      sleep 0.3
      shot rate
      click "$qx" "$qy"
      sleep 1
    else
      sleep 0.5
    fi
  done
  echo "click-through: $W x $H: no menu after ${1} s" >&2
  return 1
}

# Waits (at most $4 s) until the pixel at ($1, $2) is of the colour $3.
wait_for() {
  local x=$1 y=$2 want=$3 limit=$4 start=$SECONDS
  while [ $((SECONDS - start)) -lt "$limit" ]; do
    is "$x" "$y" "$want" && return 0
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
  advert_shot=0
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
  # A first start asks about the adverts' privacy (a dialog over the menu): accept. Its canvas
  # blends the width's and the height's scale half and half.
  local ax ay px
  read -r ax ay px < <(awk -v W="$W" -v H="$H" 'BEGIN { s = sqrt(W / 1080 * H / 1920)
    printf "%d %d %d\n", W / 2 - 200 * s, H / 2 + 230 * s, W / 2 - 350 * s }')
  wait_for "$px" "$ay" green 60
  sleep 0.5
  shot privacy
  click "$ax" "$ay"
  # The menu: the store button (orange) stands at the lower left once loading ends.
  # Colours are read beside the captions, which are white.
  read -r sx sy < <(at 0 0 50 380 260 150)
  read -r ox oy < <(at 0 0 50 380 40 150)
  wait_for "$ox" "$oy" orange 60
  sleep 1.5
  shot menu

  # The level: a finger held in the middle of the view drives, lifted for a moment now and then
  # to brake as a careful player would, until the finish screen's green NEXT button stands. A
  # crash's revive offer is taken (the free revive); a failed level's TRY AGAIN is tapped.
  read -r nx ny < <(at 0.5 0 0 330 560 190)
  read -r rx ry < <(at 0.5 0 0 420 620 190)
  local start=$SECONDS finished=0 shots=0 points cx cy py kx ky tried=$SECONDS
  read -r kx ky < <(at 0 1 40 -40 150 150)          # the restart button, top left
  read -r cx cy py < <(awk -v W="$W" -v H="$H" 'BEGIN { s = sqrt(W / 1080 * H / 1920)
    printf "%d %d %d\n", W - 115 * s, 115 * s, 115 * s + 55 * s }')
  points="$(button_points 560 190 330) $(button_points 620 190 420) $(button_points 620 190 330) $cx,$py"
  xdotool mousemove --window "$wid" $((W / 2)) $((H / 2))
  while [ $((SECONDS - start)) -lt 300 ]; do
    xdotool mousedown 1
    sleep "${CLICK_THROUGH_HOLD:-2.0}"
    if [ $shots -eq 0 ] && [ $((SECONDS - start)) -ge 5 ]; then shot game; shots=1; fi
    xdotool mouseup 1
    sleep "${CLICK_THROUGH_LIFT:-0.35}"
    # shellcheck disable=SC2086
    grab $points
    if button_is green 560 190 330; then finished=1; grabbed=(); break; fi
    if close_advert; then
      :
    elif button_is green 620 190 420; then
      sleep 0.5
      [ $shots -lt 2 ] && shot revive && shots=2
      click "$rx" "$ry"
      tried=$SECONDS
      sleep 1
    elif [ $((SECONDS - tried)) -gt 50 ]; then
      # No finish for long: the car is stuck somewhere (against a verge); a player restarts.
      [ $shots -lt 4 ] && shot stalled && shots=4
      click "$kx" "$ky"
      tried=$SECONDS
      sleep 2
    elif button_is orange 620 190 330; then
      sleep 0.5
      [ $shots -lt 3 ] && shot restart && shots=3
      click "$nx" "$ny"
      tried=$SECONDS
      sleep 2
    fi
    grabbed=()
    xdotool mousemove --window "$wid" $((W / 2)) $((H / 2))
  done
  if [ $finished -eq 0 ]; then shot stuck; echo "click-through: no finish" >&2; return 1; fi
  sleep 1.5
  shot finish
  click "$nx" "$ny"
  settle_to_menu 60
  sleep 2
  shot menu_next_level

  # The store: the upgrade button (green when the coins reach, else grey or an advert's purple).
  click "$sx" "$sy"
  sleep 2.5
  shot store
  # The upgrade button is found by its face (green for coins, purple for an advert) down the
  # column left of its caption, between the stats and the tiles' panel.
  local ux uy ys=() points="" y run=0 first=-1
  ux=$(awk -v W="$W" -v H="$H" 'BEGIN { s = (W / H >= 1080 / 1920 - 1e-4) ? H / 1920 : W / 1080
    printf "%d", W / 2 - 230 * s }')
  for ((y = H * 45 / 100; y < H * 90 / 100; y += 6)); do ys+=("$y"); points+="$ux,$y "; done
  # shellcheck disable=SC2086
  grab $points
  for y in "${ys[@]}"; do
    if is "$ux" "$y" green || is "$ux" "$y" purple; then
      [ $first -lt 0 ] && first=$y
      run=$((run + 1))
    elif [ $first -ge 0 ]; then
      break
    fi
  done
  grabbed=()
  if [ $first -lt 0 ]; then echo "click-through: $W x $H: no upgrade button" >&2; return 1; fi
  uy=$((first + run * 3))
  click "$((W / 2))" "$uy"
  sleep 2
  # Without the coins the upgrade is an advert's: watch it through (15 s for the reward) before
  # closing it.
  local cx cy py
  read -r cx cy py < <(awk -v W="$W" -v H="$H" 'BEGIN { s = sqrt(W / 1080 * H / 1920)
    printf "%d %d %d\n", W - 115 * s, 115 * s, 115 * s + 55 * s }')
  for _ in $(seq 12); do
    if is "$cx" "$py" red; then
      shot rewarded_advert
      sleep 13
      click "$cx" "$cy"
      sleep 1
      break
    fi
    sleep 0.5
  done
  sleep 1.5
  shot store_upgrade
  read -r bx by < <(at 0 1 0 0 0 0)
  bx=$(awk -v x="$bx" -v s="$(awk -v W="$W" -v H="$H" 'BEGIN{print (W/H >= 1080/1920-1e-4) ? H/1920 : W/1080}')" 'BEGIN{printf "%d", x + 115 * s}')
  by=$(awk -v y="$by" -v s="$(awk -v W="$W" -v H="$H" 'BEGIN{print (W/H >= 1080/1920-1e-4) ? H/1920 : W/1080}')" 'BEGIN{printf "%d", y + 115 * s}')
  click "$bx" "$by"
  settle_to_menu 30
  sleep 1.5
  shot menu_after_store
  cleanup
}

for size in $sizes; do
  run_size "$size"
done
echo "click-through: every screen reached; pictures in $out"
