#!/bin/bash
# Runs a test on a display of its own (a fresh Xvfb), so that tests running side
# by side never see each other's windows or input, with the stand-in xmessage
# first on PATH, so that no message box can block a test.
here=$(dirname "$(readlink -f "$0")")
export PATH="$here/bin:$PATH"

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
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
