#!/usr/bin/env bash
# How much faster than real time zendrik-level plays the demo's first encounter
# (the title, the intro, the walk to the trigger, the fight and the robot's
# reward, 8100 frames: the run of its level test), as game time simulated over
# wall time.
# Usage: bench/level/run.sh [BUILD_FOLDER]      (default: build; needs bc)
# Runs it $RUNS times (default 10) and reports the median wall time of a whole
# run, start-up and content loading included. Every run must print the same
# text as the first, or the figure would not be the same run's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
level=$build/tools/level/zendrik-level
content=$build/demo
input=$here/../../tests/level/demo/encounter1.input
frames=8100
runs=${RUNS:-10}
for tool in "$level" bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

expected=$("$level" --content "$content" --input "$input" --frames "$frames")
grep -q '"kills": 2,' <<<"$expected" || { echo "the run does not win the encounter" >&2; exit 1; }
times=()
for ((run = 0; run < runs; run++)); do
  start=$(date +%s.%N)
  output=$("$level" --content "$content" --input "$input" --frames "$frames")
  end=$(date +%s.%N)
  [[ $output == "$expected" ]] || { echo "run $run printed other text" >&2; exit 1; }
  times+=("$(echo "$end - $start" | bc -l)")
done
median=$(printf '%s\n' "${times[@]}" | sort -g |
  awk '{t[NR] = $1} END {print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2)}')
game=$(echo "$frames / 60" | bc -l)
printf 'game time %.1f s, median wall time %.3f s of %d runs (fastest %.3f, slowest %.3f): %.1fx real time\n' \
  "$game" "$median" "$runs" "$(printf '%s\n' "${times[@]}" | sort -g | head -1)" \
  "$(printf '%s\n' "${times[@]}" | sort -g | tail -1)" "$(echo "$game / $median" | bc -l)"
