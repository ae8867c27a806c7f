#!/bin/bash
# Records again, on today's content, the window recordings that the test
# command plays back without a window (tests/level/recordings/): the real game
# in its window on a private display, played through xdotool with the real
# keyboard and mouse, while it records itself.
#   tools/record.sh [session] [mission]   (default: both, side by side)
# session: the opening with its cut-scene, speech closed by fire, the walk
#          through the first encounter's trigger, a fall and the restart, the
#          fight won, every weapon key with shots and a reload, and the
#          close button; about 3 minutes.
# mission: the whole mission as the automated play-through plays it; about
#          5 minutes.
# Each NAME.rec is written with NAME.expected, what the game in the window
# printed, which the test level_recording_NAME compares with the playback.
set -e
source "$(dirname "$(readlink -f "$0")")/setup.sh"
zendrik_install_missing "${zendrik_packages[@]}"
zendrik_build "$zendrik_root/build" -DZENDRIK_SANITIZE=OFF -DBUILD_TESTING=ON -DZENDRIK_BENCHMARKS=ON >/dev/null

build=$zendrik_root/build
recordings=$zendrik_root/tests/level/recordings
declare -A tests=([session]=DemoMission.DISABLED_ASessionToRecord [mission]=DemoMission.APlayer*)
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(session mission)

record() {
  local name=$1 work
  work=$(mktemp -d)
  if ZENDRIK_RECORD="$work/$name.rec" "$zendrik_root/tests/support/withdisplay.sh" \
    "$build/tests/script/demo_mission_test" --gtest_also_run_disabled_tests "--gtest_filter=${tests[$name]}" \
    >"$work/log" 2>&1 && [ -s "$work/$name.expected" ]; then
    mv "$work/$name.rec" "$work/$name.expected" "$recordings/"
    echo "$name: recorded, $(grep -c . "$recordings/$name.rec") lines"
  else
    echo "$name: the game could not be recorded:"
    cat "$work/log"
    rm -rf "$work"
    return 1
  fi
  rm -rf "$work"
}

for name in "${names[@]}"; do
  [ -n "${tests[$name]}" ] || { echo "no recording is named $name (session, mission)" >&2; exit 2; }
  record "$name" &
done
failed=0
for _ in "${names[@]}"; do wait -n || failed=1; done
[ "$failed" = 0 ] || exit 1

# Played back without a window, each must print what the window printed.
cd "$build" && ctest -R "^level_recording_($(IFS='|'; echo "${names[*]}"))\$" --output-on-failure
