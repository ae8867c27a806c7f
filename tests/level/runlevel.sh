#!/bin/bash
# An author's level test: plays a level twice with zendrik-level and fails
# unless both runs print the same text byte for byte, the exit status is the
# one wanted, the expected lines come out in their order (other lines may come
# between them) and every pattern of the world file (an extended regular
# expression) matches a line of the world the run prints.
#   runlevel.sh LEVEL CONTENT SCRIPT INPUT EXPECTED WORLD FRAMES SEED STATUS
# SCRIPT, INPUT and WORLD may be "-": the content's main script, no input, no
# world to check.
set -u
level=$1 content=$2 script=$3 input=$4 expected=$5 world=$6 frames=$7 seed=$8 status=$9

run() {
  local arguments=(--content "$content" --frames "$frames" --seed "$seed")
  [ "$input" != - ] && arguments+=(--input "$input")
  [ "$script" != - ] && arguments+=("$script")
  "$level" "${arguments[@]}"
}

first=$(mktemp) second=$(mktemp)
trap 'rm -f "$first" "$second"' EXIT
run >"$first"
got=$?
run >"$second"
failed=0
if [ "$got" != "$status" ]; then
  echo "exit status $got, wanted $status"
  failed=1
fi
if ! cmp -s "$first" "$second"; then
  echo "two runs printed different text:"
  diff "$first" "$second" | head -20
  failed=1
fi

# Each expected line, searched for from the line after the one found before.
at=0
while IFS= read -r line || [ -n "$line" ]; do
  found=$(tail -n +$((at + 1)) "$first" | grep -n -x -F -m 1 -- "$line" | cut -d: -f1)
  if [ -z "$found" ]; then
    echo "missing, or out of order: $line"
    failed=1
    break
  fi
  at=$((at + found))
done <"$expected"

if [ "$world" != - ]; then
  report=$(sed -n '/^{$/,$p' "$first")
  while IFS= read -r pattern || [ -n "$pattern" ]; do
    [ -z "$pattern" ] && continue
    if ! grep -q -E -- "$pattern" <<<"$report"; then
      echo "no line of the world matches: $pattern"
      failed=1
    fi
  done <"$world"
fi

if [ "$failed" != 0 ]; then
  echo "---- what the level printed:"
  cat "$first"
fi
exit "$failed"
