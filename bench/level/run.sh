#!/usr/bin/env bash
# How much faster than real time zendrik-level plays the demo's first encounter
# (the title, the intro, the walk to the trigger, the fight and the robot's
# reward, 8100 frames: the run of its level test), as game time simulated over
# wall time: as it runs, and with its frames drawn as in the window (--draw).
# Usage: bench/level/run.sh [BUILD_FOLDER ...]      (default: build; needs bc)
# Each further build folder (another checkout's, say) is timed beside the
# first, in the same rounds, with the first one's content; one whose runner
# does not know --draw is timed as it runs only. Each round runs every variant
# once, so that a busy machine slows them alike. Reports the fastest, median
# and slowest wall time of a whole run of $RUNS rounds (default 10), start-up
# and content loading included. Every run must print the same text as the
# first, or the figures would not be of the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=("$@")
[[ ${#builds[@]} -gt 0 ]] || builds=("$here/../../build")
content=${builds[0]}/demo
input=$here/../../tests/level/demo/encounter1.input
frames=8100
runs=${RUNS:-10}
command -v bc >/dev/null || { echo "missing: bc" >&2; exit 1; }

# Each variant: a runner and its extra option, if any.
names=() programs=() options=()
for build in "${builds[@]}"; do
  level=$build/tools/level/zendrik-level
  [[ -x $level ]] || { echo "missing: $level" >&2; exit 1; }
  names+=("$build") programs+=("$level") options+=("")
  if "$level" --help | grep -q -- --draw; then
    names+=("$build --draw") programs+=("$level") options+=("--draw")
  fi
done

play() { "${programs[$1]}" --content "$content" --input "$input" --frames "$frames" ${options[$1]}; }

expected=$(play 0)
grep -q '"kills": 2,' <<<"$expected" || { echo "the run does not win the encounter" >&2; exit 1; }
declare -A times
for ((run = 0; run < runs; run++)); do
  for v in "${!programs[@]}"; do
    start=$(date +%s.%N)
    output=$(play "$v")
    end=$(date +%s.%N)
    [[ $output == "$expected" ]] || { echo "${names[$v]}: run $run printed other text" >&2; exit 1; }
    times[$v]+="$(echo "$end - $start" | bc -l) "
  done
done

game=$(echo "$frames / 60" | bc -l)
printf 'game time %.1f s, wall time of %d interleaved runs each (fastest, median, slowest), and real time over the median:\n' \
  "$game" "$runs"
for v in "${!programs[@]}"; do
  sorted=$(tr ' ' '\n' <<<"${times[$v]}" | grep . | sort -g)
  median=$(awk '{t[NR] = $1} END {print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2)}' <<<"$sorted")
  printf '  %s: %.3f s, %.3f s, %.3f s: %.0fx real time\n' "${names[$v]}" "$(head -1 <<<"$sorted")" "$median" \
    "$(tail -1 <<<"$sorted")" "$(echo "$game / $median" | bc -l)"
done
