#!/usr/bin/env bash
# Times `vorbic check` of a generated level script of 20,000 lines against the
# demo's content, content checks included: the median of 10 runs of the whole
# program, in milliseconds, against a budget of 30 ms.
# Usage: bench/vorbic/check.sh [PATH_TO_VORBIC [DEMO_CONTENT_DIR]]
# The machine is shared: read a single figure with care, and run it again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vorbic=${1:-$here/../../build/tools/vorbic/vorbic}
content=${2:-$here/../../build/demo}
lines=20000 runs=10 budget=30
[[ -x $vorbic && -f $content/map/outpost.map ]] || { echo "build vorbic and the demo's content first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/level.fb

# Functions of 20 lines each, every one a mix of what a level holds: locals,
# conditions, loops, arithmetic, calls of the next function, and built-ins
# that name the demo's maps, roles and present pictures.
awk -v count=$((lines / 20)) 'BEGIN {
  print "CONST HeroTeam = 7"
  print "FUNCTION Main"
  print "  print Step1(1, 2), \"\\n\""
  print "END FUNCTION"
  for (f = 1; f <= count; f++) {
    print "FUNCTION Step" f "(a, b)"
    print "  DIM c"
    print "  c = a * 2 + b MOD 7"
    print "  IF c > 10 AND b <> 3 THEN"
    print "    print \"step \", c, \"\\n\""
    print "  ELSE"
    print "    c = c - 1"
    print "  END IF"
    print "  FOR i = 1 TO 3"
    print "    c = c + i"
    print "  NEXT i"
    print "  loadMap \"map/" (f % 2 ? "outpost" : "yard") ".map\""
    print "  hero = addPlayer(0, HeroTeam, \"soldier\", \"Hero\", 100 + c, 400)"
    print "  raider = addPlayer(1, 12, \"raider\", \"Raider\", 600, 400)"
    print "  addPlayerWeapon hero, 2, 30"
    print "  box = addPresent(\"medkit\", playerX(hero) + 60, 480)"
    print "  say hero, \"Moving on.\""
    if (f < count) print "  Step" f + 1 " c, 1"; else print "  c = c + 1"
    print "  Step" f " = c"
    print "END FUNCTION"
  }
}' > "$script"
[[ $(wc -l < "$script") -ge $lines ]] || { echo "generated too few lines" >&2; exit 1; }

"$vorbic" check --content "$content" "$script" || { echo "the generated level does not check clean" >&2; exit 1; }
times=()
for ((run = 0; run < runs; run++)); do
  start=$EPOCHREALTIME
  "$vorbic" check --content "$content" "$script"
  end=$EPOCHREALTIME
  times+=("$(echo "($end - $start) * 1000" | bc -l)")
done
median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { printf "%.1f\n", (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
echo "vorbic check, $(wc -l < "$script") lines with content checks: median of $runs runs $median ms (budget $budget ms)"
echo "runs, ms: $(printf '%.1f ' $(printf '%s\n' "${times[@]}" | sort -g))"
awk -v m="$median" -v b="$budget" 'BEGIN { exit !(m <= b) }' || { echo "over budget" >&2; exit 1; }
