#!/bin/bash
# A game recorded in the window (tools/record.sh), played back without one:
# it must print what the game in the window printed, byte for byte, to the
# world's digest at its end.
#   replayrecording.sh LEVEL CONTENT RECORDING
# The recording's expected output is RECORDING with the extension .expected.
set -u
level=$1 content=$2 recording=$3
expected=${recording%.rec}.expected
name=$(basename "$recording")
again="Record it again on today's content with tools/record.sh $(basename "$recording" .rec) (see the README, \"Record and replay a game\")."

played=$(mktemp) problems=$(mktemp)
trap 'rm -f "$played" "$problems"' EXIT
"$level" --content "$content" --no-world --replay "$recording" >"$played" 2>"$problems"
status=$?

if grep -q -e "content changed since the recording" -e "content file missing" "$problems"; then
  echo "$name no longer fits the content ($(sed 's/^zendrik-level: //' "$problems" | head -n 1 | sed 's/.*: \(content .*\)/\1/')). $again"
  exit 1
fi
if [ "$status" != 0 ]; then
  echo "$name cannot be played back (exit status $status):"
  cat "$problems"
  exit 1
fi
if ! cmp -s "$expected" "$played"; then
  echo "$name plays back otherwise than the game recorded in the window (< in the window, > played back):"
  diff "$expected" "$played" | head -n 20
  echo "If the game was changed to play otherwise, $(tr '[:upper:]' '[:lower:]' <<<"${again:0:1}")${again:1}"
  exit 1
fi
echo "$name: played back as recorded, $(tail -n 1 "$played")"
