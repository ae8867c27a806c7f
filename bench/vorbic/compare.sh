#!/usr/bin/env bash
# Times two builds of `vorbic` on the benchmark programs of run.sh in one run,
# so that a change to the engine can be checked for a slowdown.
# Usage: bench/vorbic/compare.sh OLD_VORBIC NEW_VORBIC      (needs bc)
# The two run in turn for $RUNS rounds (default 15), so that a busy machine
# slows both alike; each time is the processor time of the best round, in
# seconds (common.sh says how it is taken), which other work on the machine
# disturbs less than the wall time. A new time more than $TOLERANCE percent
# (default 5) above the old one is marked, and the exit status is then 1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 2 ]] || { echo "usage: $0 OLD_VORBIC NEW_VORBIC" >&2; exit 2; }
old=$1 new=$2
runs=${RUNS:-15}
tolerance=${TOLERANCE:-5}
source "$here/common.sh"

minimum() { printf '%s\n' "$@" | sort -g | head -1; }

printf '%-10s %8s %8s %8s\n' program old new change
slower=0
for program in $programs; do
  expected=$("$old" run "$here/$program.fb")
  o=() n=()
  for ((round = 0; round < runs; round++)); do
    o+=("$(seconds "$old" run "$here/$program.fb")")
    n+=("$(seconds "$new" run "$here/$program.fb")")
  done
  best_o=$(minimum "${o[@]}") best_n=$(minimum "${n[@]}")
  change=$(echo "($best_n / $best_o - 1) * 100" | bc -l)
  mark=""
  if (($(echo "$change > $tolerance" | bc -l))); then
    mark="  slower"
    slower=1
  fi
  printf '%-10s %8.3f %8.3f %+7.1f%%%s\n' "$program" "$best_o" "$best_n" "$change" "$mark"
done
exit $slower
