#!/bin/bash
# The sampling half of soak.sh, run on the display that soak.sh set up:
#   sample.sh <build folder> <run folder> <seconds>
# The game is started as it is (no nice): it is what is measured.
build=$1
run=$2
seconds=$3
interval=10

cd "$run/content"
ZENDRIK_FRAME_LOG="$run/frames.log" LD_PRELOAD="$build/bench/support/libzendrik-frameshim.so" \
  "$build/zendrik" >"$run/stdout.txt" 2>"$run/stderr.txt" &
game=$!
start=$(date +%s.%N)

echo -e "seconds\trss_kb\tload1\tframes" >"$run/samples.tsv"
for ((elapsed = interval; elapsed <= seconds; elapsed += interval)); do
  sleep "$(echo "$start + $elapsed - $(date +%s.%N)" | bc)"
  if ! kill -0 $game 2>/dev/null; then
    echo "soak: the game ended after $elapsed s" >&2
    break
  fi
  rss=$(awk '/^VmRSS/ {print $2}' /proc/$game/status)
  load=$(cut -d ' ' -f 1 /proc/loadavg)
  frames=$(wc -l <"$run/frames.log")
  echo -e "$elapsed\t$rss\t$load\t$frames" >>"$run/samples.tsv"
done

# Closed as a player closes it, so that it ends the way it ends in play.
"$build/tests/support/zendrik-closewindow" "Collision Test" >/dev/null 2>&1
for _ in $(seq 1 100); do
  kill -0 $game 2>/dev/null || break
  sleep 0.1
done
if kill -0 $game 2>/dev/null; then
  echo "soak: the game did not end when its window was closed" >&2
  kill -9 $game
fi
wait $game
echo "exit status $?" >"$run/exit.txt"
