#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with the address and undefined sanitizers, the
# "fuzz" preset; the normal build is untouched) and runs each for a while on a seed corpus taken
# from the content.
#
# Usage: scripts/fuzz.sh [seconds per target (30)] [target ...]
#   targets: glb block_descriptions json_fields remote_parameters yaml_settings content_sources
#
# What each run finds grows its corpus in build/fuzz/corpus/<target>/ (kept between runs); an
# input that crashes a target, or breaks its contract, lands in build/fuzz/findings/<target>/
# and the script exits non-zero. Replay one with: build/fuzz/fuzz/fuzz_<target> <file>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
cd "$root"

seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(glb block_descriptions json_fields remote_parameters yaml_settings content_sources)
fi

if ! command -v clang++ >/dev/null; then
  echo "fuzz: needs clang++ (with libFuzzer)" >&2
  exit 2
fi

jobs="${FUZZ_JOBS:-6}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- -j"$jobs"

# The built resources: the release build's if it has them, else the fuzz build's own.
resources="$root/build/release/resources"
if [ ! -f "$resources/Settings/settings.yaml" ]; then
  cmake --build build/fuzz --target game_resources -- -j"$jobs"
  resources="$root/build/fuzz/resources"
fi

work="$root/build/fuzz"
# seeds <target> <file>...: a fresh seed folder for the target (its corpus folder is kept).
seeds() {
  local target="$1"
  shift
  rm -rf "$work/seeds/$target"
  mkdir -p "$work/seeds/$target" "$work/corpus/$target" "$work/findings/$target"
  local f
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$work/seeds/$target/$(echo "${f#"$root"/}" | tr '/' '_')"
  done
}

smallest() {  # smallest <count> <find arguments...>: the smallest files found
  local count="$1"
  shift
  find "$@" -type f -printf '%s %p\n' | sort -n | head -n "$count" | cut -d' ' -f2-
}

mapfile -t glb_seeds < <(smallest 2 "$resources/Models" -name '*.glb')
seeds glb "${glb_seeds[@]}" "$root/tests/engine/resources/glb/triangle.glb"
mapfile -t block_seeds < <(smallest 4 "$resources/Data" -name '*.json')
seeds block_descriptions "${block_seeds[@]}"
seeds json_fields "$resources"/Settings/*.json "$resources"/Materials/*.json "$resources"/Schemes/scheme.store.json
seeds remote_parameters "$resources"/Settings/*.json
seeds yaml_settings "$resources"/Settings/*.yaml "$root/content/settings.yaml"
# Sprite and sound sources are left out of the seeds: drawing and synthesising them takes seconds
# a run under the sanitizers, which would starve the rest (mutations still reach their readers).
mapfile -t source_seeds < <(find "$root/content" -name '*.yaml' -type f -not -path '*/sprites/*' \
  -not -path '*/sounds/*' | sort)
seeds content_sources "${source_seeds[@]}"

failed=()
for target in "${targets[@]}"; do
  binary="$work/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: no target '$target'" >&2
    exit 2
  fi
  echo "fuzz: $target for ${seconds}s"
  # Leaks are not findings here: the loaders keep process-wide registries on purpose.
  if ! ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}" \
      "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/findings/$target/" "$work/corpus/$target" "$work/seeds/$target" \
      >"$work/findings/$target.log" 2>&1; then
    failed+=("$target")
    echo "fuzz: $target FOUND something; see $work/findings/$target.log and $work/findings/$target/"
  fi
  grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/findings/$target.log" |
    sed "s/^/fuzz:   /" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in: ${failed[*]}"
  exit 1
fi
echo "fuzz: nothing found"
