#!/usr/bin/env bash
# Times `vorbic run` beside Lua 5.4 and yabasic on the same programs, in one
# run: every NAME.fb here with its NAME.lua and NAME.bas, which do the same
# work and print the same line; the line each prints must be the same.
# Usage: bench/vorbic/run.sh [PATH_TO_VORBIC...]
# Needs lua5.4, yabasic and bc (Debian: apt-get install lua5.4 yabasic bc).
# For each program, every build of `vorbic` named (by default the one in
# build/), Lua and yabasic run in turn, one round after another, $RUNS rounds
# (default 11), so that a busy machine slows them alike; each round gives one
# ratio of VorbicScript's time to Lua's and one of yabasic's to
# VorbicScript's, and the script prints each ratio's minimum, median and
# maximum over the rounds. Naming two builds, an old and a new one, measures
# both against the same runs of the peers. A time is the processor time of one
# run (common.sh says how it is taken), which other work on the machine
# disturbs less than the wall time; other users of the machine still slow
# single runs by a good part, so read the medians, and run it again when the
# spread is wide. A run's time includes starting the program, which the
# program `start` measures alone: under 1 ms for `vorbic`, about 1 ms for Lua.
# $PROGRAMS (default all) names the programs to run, separated by spaces.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=("$@")
[[ ${#builds[@]} -gt 0 ]] || builds=("$here/../../build/tools/vorbic/vorbic")
runs=${RUNS:-11}
for tool in "${builds[@]}" lua5.4 yabasic bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
source "$here/common.sh"

ratio() { echo "$1 / $2" | bc -l; }

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# spread VALUE...: the minimum, the median and the maximum.
spread() { printf '%5.2f %5.2f %5.2f' "$(printf '%s\n' "$@" | sort -g | head -1)" "$(median "$@")" \
  "$(printf '%s\n' "$@" | sort -g | tail -1)"; }

echo "$runs rounds; times are medians of the $clock in seconds; each ratio's minimum, median and maximum"
for ((b = 0; b < ${#builds[@]}; b++)); do echo "build $((b + 1)): ${builds[b]}"; done
printf '%-10s %5s %7s %7s %7s   %-17s   %-17s\n' program build vorbic lua5.4 yabasic "vorbic/lua" "yabasic/vorbic"
for program in $programs; do
  expected=$("${builds[0]}" run "$here/$program.fb")
  l=() y=()
  declare -A v=() vl=() yv=()
  for ((round = 0; round < runs; round++)); do
    for ((b = 0; b < ${#builds[@]}; b++)); do
      v[$b,$round]=$(seconds "${builds[b]}" run "$here/$program.fb")
    done
    l+=("$(seconds lua5.4 "$here/$program.lua")")
    y+=("$(seconds yabasic "$here/$program.bas")")
    for ((b = 0; b < ${#builds[@]}; b++)); do
      vl[$b,$round]=$(ratio "${v[$b,$round]}" "${l[round]}")
      yv[$b,$round]=$(ratio "${y[round]}" "${v[$b,$round]}")
    done
  done
  for ((b = 0; b < ${#builds[@]}; b++)); do
    times=() toLua=() fromYabasic=()
    for ((round = 0; round < runs; round++)); do
      times+=("${v[$b,$round]}") toLua+=("${vl[$b,$round]}") fromYabasic+=("${yv[$b,$round]}")
    done
    printf '%-10s %5d %7.3f %7.3f %7.3f   %s   %s\n' "$program" $((b + 1)) "$(median "${times[@]}")" \
      "$(median "${l[@]}")" "$(median "${y[@]}")" "$(spread "${toLua[@]}")" "$(spread "${fromYabasic[@]}")"
  done
  unset v vl yv
done
