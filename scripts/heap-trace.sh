#!/usr/bin/env bash
# Names the call stacks of the allocations a run traced (TOLVAR_HEAP_TRACE=1 writes them to stderr
# for every warm frame that allocates) and counts each distinct stack, most frequent first.
# (TOLVAR_HEAP_TRACE=steady: only the frames of a drive, see the frame statistics' steady play).
# Usage: TOLVAR_HEAP_TRACE=1 tolvar_game ... 2> trace.txt; scripts/heap-trace.sh trace.txt [DEPTH]
set -euo pipefail
trace="$1"
depth="${2:-8}"
python3 - "$trace" "$depth" <<'PY'
import collections, subprocess, sys
trace, depth = sys.argv[1], int(sys.argv[2])
stacks = collections.Counter()
frame = []  # a frame's stacks, kept once its closing line says whether it was steady
for line in open(trace, errors="replace"):
    if line.startswith("heap-trace: "):
        frame.append(tuple(line.split()[3:3 + depth]))
    elif line.startswith("heap-trace-frame: "):
        for stack in frame:
            stacks[stack] += 1
        frame = []
names = {}
by_module = collections.defaultdict(set)
for stack in stacks:
    for frame in stack:
        module, _, offset = frame.rpartition("+")
        by_module[module].add(offset)
for module, offsets in by_module.items():
    offsets = sorted(offsets)
    try:
        out = subprocess.run(["addr2line", "-C", "-f", "-e", module] + offsets,
                             capture_output=True, text=True).stdout.splitlines()
    except OSError:
        out = []
    if len(out) == 2 * len(offsets):
        for i, off in enumerate(offsets):
            names[module + "+" + off] = out[2 * i] + " " + out[2 * i + 1].rsplit("/", 1)[-1]
total = sum(stacks.values())
print(f"{total} allocations in {len(stacks)} stacks")
for stack, count in stacks.most_common():
    print(f"{count:6d}")
    for frame in stack:
        print("        " + names.get(frame, frame))
PY
