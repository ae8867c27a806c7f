#!/usr/bin/env bash
# Times `vorbic run` beside Lua 5.4 and yabasic on the same two programs, in one
# run: fib(30) through a helper function, and a ten-million-pass counting loop.
# Usage: bench/vorbic/run.sh [PATH_TO_VORBIC]      (needs lua5.4, yabasic and bc)
# The three run in turn for $RUNS rounds (default 7), so that a busy machine
# slows all of them alike; each time is the best of the rounds, in seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vorbic=${1:-$here/../../build/tools/vorbic/vorbic}
runs=${RUNS:-7}
for tool in "$vorbic" lua5.4 yabasic bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# seconds COMMAND...: runs the command once and prints its wall time; its
# output must be the same as the first program's.
seconds() {
  local start end output
  start=$(date +%s.%N)
  output=$("$@")
  end=$(date +%s.%N)
  if [[ $output != "$expected" ]]; then
    echo "$* printed '$output', expected '$expected'" >&2
    exit 1
  fi
  echo "$end - $start" | bc -l
}

minimum() { printf '%s\n' "$@" | sort -g | head -1; }

printf '%-6s %8s %8s %8s %12s %14s\n' program vorbic lua5.4 yabasic vorbic/lua yabasic/vorbic
for program in fib loop; do
  expected=$("$vorbic" run "$here/$program.fb")
  v=() l=() y=()
  for ((round = 0; round < runs; round++)); do
    v+=("$(seconds "$vorbic" run "$here/$program.fb")")
    l+=("$(seconds lua5.4 "$here/$program.lua")")
    y+=("$(seconds yabasic "$here/$program.bas")")
  done
  best_v=$(minimum "${v[@]}") best_l=$(minimum "${l[@]}") best_y=$(minimum "${y[@]}")
  printf '%-6s %8.3f %8.3f %8.3f %12.2f %14.2f\n' "$program" "$best_v" "$best_l" "$best_y" \
    "$(echo "$best_v / $best_l" | bc -l)" "$(echo "$best_y / $best_v" | bc -l)"
done
