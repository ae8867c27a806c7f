#!/bin/bash
# The long battle: the demo's content with bench/soak/main.fb as its main
# script, played by the real program on a display of its own, sampled every
# 10 s for resident memory, the machine's load and the frames shown so far.
#   bench/soak/soak.sh [seconds (1800)] [build folder (build)]
# Writes into <build>/bench/soak/run: samples.tsv, frames.log (one line a
# frame, see bench/support/frameshim.c), the game's output, and report.txt.
# Needs the build's zendrik, zendrik-closewindow and zendrik-frameshim.
set -e
here=$(dirname "$(readlink -f "$0")")
root=$(readlink -f "$here/../..")
seconds=${1:-1800}
build=$(readlink -f "${2:-$root/build}")
run="$build/bench/soak/run"

rm -rf "$run"
mkdir -p "$run"
cp -r "$build/demo" "$run/content"
rm -f "$run/content/script/"*.fb
cp "$here/main.fb" "$run/content/script/main.fb"

"$root/tests/support/withdisplay.sh" "$here/sample.sh" "$build" "$run" "$seconds"
python3 "$here/report.py" "$run" | tee "$run/report.txt"
