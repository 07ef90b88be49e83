#!/bin/sh
# The X screen of the launched-program tests outlives its clients: a server that starts over
# when its last client leaves turns away whoever connects meanwhile, which is how the program
# starting while the window checks come and go could find no display. A reset forgets the
# root window's properties, so a property set by one client must still be there after many
# have connected and left.
# Usage: x_session_test.sh
set -eu
. "$(dirname "$0")/x_session.sh"

need_tools Xvfb xprop xwininfo
start_xvfb 640x480
xprop -root -f ORV_KEPT 8s -set ORV_KEPT still-here
for _ in $(seq 10); do
  xwininfo -root >/dev/null
  sleep 0.2
done
kept=$(xprop -root ORV_KEPT)
[ "$kept" = 'ORV_KEPT(STRING) = "still-here"' ] || fail "the screen started over once its last client left: $kept"
stop_xvfb
echo "1 passed, 0 failed"
