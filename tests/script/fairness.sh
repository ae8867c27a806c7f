#!/bin/bash
# Plays the demo mission RUNS times (default 10) at a newcomer's pace, at most
# PARALLEL (default 5) at a time, each on a private display, and prints each
# run's restarts: the first encounter should be won without a restart, and the
# whole mission with at most two, in at least 8 runs of 10.
#   tests/script/fairness.sh BUILD_DIR [RUNS] [PARALLEL] [OUTPUT_DIR]
# OUTPUT_DIR (default a new temporary folder) keeps each run's log and its
# pictures of the fights, in run-1/, run-2/, ...
set -u
build=$(readlink -f "$1") runs=${2:-10} parallel=${3:-5}
out=${4:-$(mktemp -d)}
here=$(dirname "$(readlink -f "$0")")
withdisplay=$here/../support/withdisplay.sh
program=$build/tests/script/demo_mission_test

play() {
  local dir=$out/run-$1
  mkdir -p "$dir"
  ZENDRIK_SHOTS=$dir "$withdisplay" "$program" --gtest_also_run_disabled_tests \
    --gtest_filter='DemoMission.DISABLED_ANewcomer*' >"$dir/log" 2>&1
}

for run in $(seq 1 "$runs"); do
  play "$run" &
  while [ "$(jobs -r | wc -l)" -ge "$parallel" ]; do wait -n; done
done
wait

firstFight=0 mission=0
for run in $(seq 1 "$runs"); do
  summary=$(grep -m 1 '^Newcomer:' "$out/run-$run/log")
  if [ -z "$summary" ]; then
    echo "run $run: did not finish ($(grep -c 'restart [0-9]' "$out/run-$run/log") restarts seen)"
    continue
  fi
  echo "run $run: ${summary#Newcomer: }"
  first=$(sed -E 's/.*encounter 1 won after ([0-9]+) restarts.*/\1/' <<<"$summary")
  total=$(sed -E 's/.*accomplished after ([0-9]+) restarts.*/\1/' <<<"$summary")
  [ "$first" = 0 ] && firstFight=$((firstFight + 1))
  [ "$total" -le 2 ] && mission=$((mission + 1))
done
echo "first encounter without a restart: $firstFight of $runs"
echo "whole mission with at most 2 restarts: $mission of $runs"
echo "logs and pictures: $out"
