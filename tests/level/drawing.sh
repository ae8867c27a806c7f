#!/bin/bash
# Drawing changes nothing of the game: each case is played by zendrik-level
# with its frames drawn (--draw) and without, side by side, and the two must
# print the same text byte for byte, world included, and leave with the same
# status.
#   drawing.sh LEVEL CONTENT
set -u
level=$1 content=$2
here=$(cd "$(dirname "$0")" && pwd)

# script (- for the content's own), input (- for none), frames, seed
cases=(
  "- demo/encounter1.input 8100 1"             # the title, the intro's speech and fades, the first fight
  "- - 3600 2"                                 # the same left alone: the title card times out
  "drawing/encounter2.fb drawing/rifle.input 3600 1"
  "drawing/encounter3.fb - 5400 1"             # fades into the yard, the sentry, the captain's entrance
  "drawing/battle.fb drawing/grenades.input 2400 1"  # blood, explosions, falls, a fade out
  "drawing/battle.fb drawing/grenades.input 2400 3"
  "demo/resupply.fb demo/resupply.input 900 1" # boxes dropped on the hero in mid-jump
  "demo/restart.fb - 900 1"                    # a fall, the fade out and the map loaded afresh
  "fixtures/gametime.fb - 3600 1"              # endgame
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
play() {
  local script=$1 input=$2 frames=$3 seed=$4 out=$5
  shift 5
  local arguments=(--content "$content" --frames "$frames" --seed "$seed" "$@")
  [ "$input" != - ] && arguments+=(--input "$here/$input")
  [ "$script" != - ] && arguments+=("$here/$script")
  "$level" "${arguments[@]}" >"$out"
  echo $? >"$out.status"
}

n=0
for case in "${cases[@]}"; do
  read -r script input frames seed <<<"$case"
  play "$script" "$input" "$frames" "$seed" "$work/$n.drawn" --draw &
  play "$script" "$input" "$frames" "$seed" "$work/$n.unseen" &
  n=$((n + 1))
done
wait

failed=0
n=0
for case in "${cases[@]}"; do
  if ! cmp -s "$work/$n.drawn" "$work/$n.unseen" || ! cmp -s "$work/$n.drawn.status" "$work/$n.unseen.status"; then
    echo "$case: drawn (<) and not drawn (>) differ:"
    diff "$work/$n.drawn" "$work/$n.unseen" | head -20
    echo "status $(cat "$work/$n.drawn.status") and $(cat "$work/$n.unseen.status")"
    failed=1
  elif ! grep -q '^{$' "$work/$n.drawn"; then
    echo "$case: the level printed no world:"
    cat "$work/$n.drawn"
    failed=1
  else
    echo "$case: the same $(wc -c <"$work/$n.drawn") bytes"
  fi
  n=$((n + 1))
done
exit "$failed"
