#!/bin/bash
# What one raider in sight costs a hero standing in the open, in health a
# second: for each case below, zendrik-level plays a minute of game time with
# the hero (who cannot die here) standing still, and the loss is averaged over
# six seeds. Fails when a case costs more than LIMIT (default 4).
#   raidercost.sh LEVEL CONTENT [LIMIT]
set -u
level=$1 content=$2 limit=${3:-4}
seeds=6 frames=3660  # a minute after the raider's first second

# map, raider's weapon (1 pistol, 2 rifle), raider x and y, hero x and y: the
# demo's raiders where they fight, with the hero in the open in front of them.
cases=(
  "outpost 1 1300 400 1230 400"   # the scout, the hero beside him
  "outpost 1 1300 400 1530 400"   # the scout, the hero past the sandbags
  "outpost 1 1700 400 1440 300"   # the lookout, the hero on the sandbags
  "outpost 1 1700 400 1530 400"   # the lookout, the hero past the sandbags
  "outpost 2 2220 400 2240 300"   # the gunner, the hero on the low wall
  "outpost 2 2380 100 2150 300"   # the rifleman on the platform, the hero on the low wall
  "yard 2 1480 400 1300 400"      # the captain where he attacks
  "yard 1 1480 100 1300 400"      # the guard
  "yard 2 1300 400 1450 400"      # the marksman at the sandbags, the hero past them
)

script=$(mktemp --suffix=.fb)
trap 'rm -f "$script" "$script".*' EXIT
failed=0
for case in "${cases[@]}"; do
  read -r map weapon rx ry hx hy <<<"$case"
  cat >"$script" <<FB
IMPORT "script/mission"
FUNCTION Main()
  loadMap "map/$map.map"
  HERO = addPlayer(0, HeroColour, "soldier", "Hero", $hx, $hy)
  showObject HERO
  setPlayerHealth HERO, 100000
  AddRaiderAt "Raider", $rx, $ry, $weapon, 10000
END FUNCTION
FB
  # The seeds are played side by side: each run is a minute of game time.
  for seed in $(seq 1 $seeds); do
    "$level" --content "$content" --frames $frames --seed "$seed" "$script" >"$script.$seed" &
  done
  wait
  lost=0
  for seed in $(seq 1 $seeds); do
    health=$(sed -n -E 's/.*"name": "Hero", .*"health": ([0-9]+).*/\1/p' "$script.$seed")
    if [ -z "$health" ]; then
      echo "$case: the level did not run"
      exit 1
    fi
    lost=$((lost + 100000 - health))
  done
  cost=$(awk -v lost=$lost -v seeds=$seeds 'BEGIN { printf "%.2f", lost / seeds / 60 }')
  verdict=ok
  if awk -v c="$cost" -v l="$limit" 'BEGIN { exit !(c > l) }'; then verdict="over $limit"; failed=1; fi
  printf '%-36s %5s health a second  %s\n' "$case" "$cost" "$verdict"
done
exit $failed
