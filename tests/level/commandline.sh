#!/bin/bash
# zendrik-level's command line and exit status: each case is the arguments,
# the status wanted and a text its output must hold.
#   commandline.sh LEVEL CONTENT
set -u
level=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1 key down D\n2 key down NOPE\n' >"$work/bad.input"
printf 'FUNCTION Main(\n' >"$work/broken.fb"
printf 'FUNCTION Main()\nprint "hello\\n"\nendgame\nEND FUNCTION\n' >"$work/hello.fb"
printf 'FUNCTION Main()\nNoSuchFunction 1\nEND FUNCTION\n' >"$work/fails.fb"

failed=0
check() {
  local status=$1 wanted=$2
  shift 2
  local printed
  printed=$(cd "$work" && "$level" "$@" 2>&1)
  local got=$?
  if [ "$got" != "$status" ] || ! grep -q -F -- "$wanted" <<<"$printed"; then
    echo "zendrik-level $*: status $got (wanted $status), output:"
    echo "$printed"
    echo "---- wanted it to hold: $wanted"
    failed=1
  fi
}

check 2 "--frames needs a value" --content "$content" --frames
check 2 "--frames wants a whole number, not -3" --content "$content" --frames -3
check 2 "--seed wants a whole number, not x" --content "$content" --seed x
check 2 "unknown option --window" --content "$content" --window
check 2 "one script only: a.fb and b.fb" --content "$content" a.fb b.fb
check 2 "cannot enter the content folder $work/nowhere" --content "$work/nowhere"
check 2 "cannot read the input file nothing.input" --content "$content" --input nothing.input
check 2 "bad.input:2: unknown key NOPE" --content "$content" --input bad.input
check 2 "usage: zendrik-level" --content "$content" --input
check 0 "FRAME" --help
# A recording brings its own seed, input and frames, and one that does not
# play is refused before anything is played.
printf 'zendrik-recording 1\nseed 3\n10 key down D\n' >"$work/short.rec"
check 2 "--replay plays the content's own script with the recording's seed, input and frames" \
  --content "$content" --seed 4 --replay short.rec
check 2 "zendrik-level: short.rec:3: cut short: the recording ends without its end line" \
  --content "$content" --replay short.rec
printf 'zendrik-recording 1\nseed 3\n10 key down D\n20 end\n' >"$work/walk.rec"
check 0 "World digest: " --content "$content" --replay walk.rec
# A script that fails still plays and prints the world; the status says it failed.
check 1 "Script error: " --content "$content" --frames 5 broken.fb
check 1 '"frames": 5,' --content "$content" --frames 5 broken.fb
check 1 "Runtime error: " --content "$content" --frames 5 fails.fb
check 0 '"ended": true,' --content "$content" hello.fb
# The script is found from the caller's folder; the content from its own.
check 0 "hello" --content "$content" "$work/hello.fb"
if (cd "$work" && "$level" --content "$content" --no-world hello.fb | grep -q '^{'); then
  echo "--no-world printed the world"
  failed=1
fi
exit "$failed"
