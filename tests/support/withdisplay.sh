#!/bin/bash
# Runs a test on a display of its own (a fresh Xvfb), so that tests running side
# by side never see each other's windows or input, with the stand-in xmessage
# first on PATH, so that no message box can block a test.
#   withdisplay.sh [--reset] COMMAND...
# An X server resets whenever its last client leaves, and drops a client that
# connects meanwhile; the private server is told not to (-noreset), so that a
# test's short-lived helpers (xdotool, import) cannot drop the game it starts.
# With --reset it behaves as the server of a desktop without a window manager
# does, for the tests of how the game starts on such a display.
here=$(dirname "$(readlink -f "$0")")
export PATH="$here/bin:$PATH"

reset=-noreset
if [ "$1" = --reset ]; then
  reset=
  shift
fi

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp $reset 3>"$displayfile" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 1 100); do
  [ -s "$displayfile" ] && break
  sleep 0.05
done
if [ ! -s "$displayfile" ]; then
  echo "withdisplay: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$displayfile")"
# Under load the server can name its display before it answers clients.
for _ in $(seq 1 200); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
"$@"
