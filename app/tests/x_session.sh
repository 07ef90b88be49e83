# Sourced by the tests that run the program in a real X session (the launch test, the journeys):
# the tools check, a work folder removed at the end with every process started here, a session
# bus of its own, fresh homes and an Xvfb screen. Expects `set -eu`.

# Ends the test as skipped (77) when one of the tools is missing, as failed under CI.
need_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is missing"
      if [ -n "${CI:-}" ]; then exit 1; fi
      exit 77
    fi
  done
}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
bus_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}

export LSAN_OPTIONS="suppressions=${ORV_SOURCE_DIR:-.}/scripts/lsan.supp"
unset XDG_DATA_HOME
TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
export TMPDIR

# A session bus of its own, as a desktop session gives the program: without one, Qt's
# accessibility bridge has libdbus fork a child to start a bus, and under the sanitizers that
# child can hang, holding the start-up before the first window for good.
start_bus() {
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus-address" 4>"$work/bus-pid" ||
    fail "no session bus"
  bus_pid=$(cat "$work/bus-pid")
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

# A home named $1 whose preferences ask for the appearance $2.
fresh_home() {
  home="$work/home-$1"
  mkdir -p "$home/.local/share/hu.zorvik.sound"
  printf '{"appearance": "%s"}' "$2" >"$home/.local/share/hu.zorvik.sound/preferences.json"
  echo "$home"
}

# Starts Xvfb with a screen of $1 and sets DISPLAY. The server never resets: by default an X
# server starts over whenever its last client leaves, and a client that connects meanwhile is
# turned away. The window checks connect and leave every tenth of a second while the program is
# still starting, so without this the program's own first connection could fall into a reset
# and end at once with "could not connect to display", leaving the checks to wait for a window
# that never comes.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if [ -s "$work/display" ]; then break; fi
    sleep 0.1
  done
  exec 3>&-
  [ -s "$work/display" ] || fail "Xvfb did not start"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  rm -f "$work/display"
}

# Prints the id and the geometry ("WxH+X+Y") of the window titled $1 ("Orvandel" without one).
find_window() {
  for _ in $(seq 900); do
    line=$(xwininfo -root -tree 2>/dev/null | grep "\"${1:-Orvandel}\": (" | head -n 1 || true)
    if [ -n "$line" ]; then
      echo "$line" | awk '{print $1, $(NF-1)}'
      return 0
    fi
    sleep 0.1
  done
  return 1
}
