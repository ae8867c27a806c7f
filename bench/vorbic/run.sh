#!/usr/bin/env bash
# Times `vorbic run` beside Lua 5.4 and yabasic on the same two programs, in one
# run: fib(30) through a helper function, and a ten-million-pass counting loop.
# Usage: bench/vorbic/run.sh [PATH_TO_VORBIC]      (needs lua5.4 and yabasic)
# Each time is the best of $RUNS runs (default 5), in seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vorbic=${1:-$here/../../build/tools/vorbic/vorbic}
runs=${RUNS:-5}
for tool in "$vorbic" lua5.4 yabasic; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# best_time COMMAND...: prints the best wall time of $runs runs; the output must agree each time.
best_time() {
  local best="" start end elapsed output
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    output=$("$@")
    end=$(date +%s.%N)
    elapsed=$(echo "$end - $start" | bc -l)
    if [[ -z $best ]] || (($(echo "$elapsed < $best" | bc -l))); then best=$elapsed; fi
  done
  echo "$output" >>"$results"
  printf '%.3f' "$best"
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
printf '%-6s %8s %8s %8s %12s %14s\n' program vorbic lua5.4 yabasic vorbic/lua yabasic/vorbic
for program in fib loop; do
  : >"$results"
  v=$(best_time "$vorbic" run "$here/$program.fb")
  l=$(best_time lua5.4 "$here/$program.lua")
  y=$(best_time yabasic "$here/$program.bas")
  if [[ $(sort -u "$results" | wc -l) -ne 1 ]]; then
    echo "$program: the programs disagree:" >&2
    cat "$results" >&2
    exit 1
  fi
  printf '%-6s %8s %8s %8s %12.2f %14.2f\n' "$program" "$v" "$l" "$y" "$(echo "$v / $l" | bc -l)" "$(echo "$y / $v" | bc -l)"
done
