#!/usr/bin/env bash
# How much faster than real time zendrik-level plays the demo's first encounter
# (the title, the intro, the walk to the trigger, the fight and the robot's
# reward, 8100 frames: the run of its level test) and the whole mission (the
# window's recording of the automated player, tests/level/recordings/), as
# game time simulated over wall time: as it runs, and with its frames drawn as
# in the window (--draw).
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
recording=$here/../../tests/level/recordings/mission.rec
# Each workload: its name, the runner's arguments and the frames they play.
workloads=("first encounter" "whole mission")
arguments=("--input $input --frames 8100" "--replay $recording")
frames=(8100 "$(awk '$2 == "end" {print $1}' "$recording")")
# What each must print, or it is not the run to time.
wins=('"kills": 2,' 'Mission accomplished')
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

# shellcheck disable=SC2086 # the workload's arguments are words
play() { "${programs[$1]}" --content "$content" ${arguments[$2]} ${options[$1]}; }

declare -A expected times
for w in "${!workloads[@]}"; do
  expected[$w]=$(play 0 "$w")
  grep -q "${wins[$w]}" <<<"${expected[$w]}" || { echo "${workloads[$w]}: the run is not won" >&2; exit 1; }
done
for ((run = 0; run < runs; run++)); do
  for w in "${!workloads[@]}"; do
    for v in "${!programs[@]}"; do
      start=$(date +%s.%N)
      output=$(play "$v" "$w")
      end=$(date +%s.%N)
      [[ $output == "${expected[$w]}" ]] || { echo "${names[$v]}: run $run printed other text" >&2; exit 1; }
      times[$w,$v]+="$(echo "$end - $start" | bc -l) "
    done
  done
done

for w in "${!workloads[@]}"; do
  game=$(echo "${frames[$w]} / 60" | bc -l)
  printf '%s: game time %.1f s, wall time of %d interleaved runs each (fastest, median, slowest), and real time over the median:\n' \
    "${workloads[$w]}" "$game" "$runs"
  for v in "${!programs[@]}"; do
    sorted=$(tr ' ' '\n' <<<"${times[$w,$v]}" | grep . | sort -g)
    median=$(awk '{t[NR] = $1} END {print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2)}' <<<"$sorted")
    printf '  %s: %.3f s, %.3f s, %.3f s: %.0fx real time\n' "${names[$v]}" "$(head -1 <<<"$sorted")" "$median" \
      "$(tail -1 <<<"$sorted")" "$(echo "$game / $median" | bc -l)"
  done
done
