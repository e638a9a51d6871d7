#!/usr/bin/env bash
# The whole game's cost on the shipped levels: the simulated player plays the first LEVELS levels
# (default 10, from level 1) offscreen at SIZE (default 1080x1920), and the frame statistics'
# summary is printed (draws, triangles, update and render CPU ms, allocations per warm frame),
# with the attempts it played. Needs a release build (./scripts/setup.sh release).
# Usage: scripts/bench-levels.sh [LEVELS] [SIZE] [extra game options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${TOLVAR_GAME:-$root/build/release/apps/game/tolvar_game}"  # another build to compare with
levels="${1:-10}"
size="${2:-1080x1920}"
shift $(( $# > 2 ? 2 : $# ))
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export TOLVAR_RESOURCE_ROOT="${TOLVAR_RESOURCE_ROOT:-$root/build/release/resources}"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$game" --deterministic --autoplay --levels "$levels" \
  --start-level 1 --frames $((levels * 3600)) --size "$size" --no-adverts --quiet \
  --prefs "$out/prefs.sqlite" --report "$out/attempts.jsonl" --stats-report "$out/stats.json" "$@"
echo "attempts:"
cat "$out/attempts.jsonl"
echo "frame statistics ($size):"
python3 -c 'import json,sys; [print(f"  {k}: {v}") for k,v in json.load(open(sys.argv[1])).items()]' "$out/stats.json"
