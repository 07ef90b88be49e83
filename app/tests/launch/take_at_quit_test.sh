#!/bin/sh
# A take that records when the user quits through the menu, in the program as a person starts it:
# under Xvfb, with a JACK server on its dummy driver as the input and the output device. Ctrl+R
# starts a take while a sound file is open, into a new document; Orvandel > Quit Orvandel, chosen with the mouse and the
# keyboard, ends the program with status 0; the take's file is whole (the frames its header
# counts are those the file holds and those sox reads) and the sanitizers report nothing.
# Usage: take_at_quit_test.sh BINARY
set -eu
. "$(dirname "$0")/../x_session.sh"

binary=$1

need_tools Xvfb xwininfo xdotool dbus-daemon jackd jack_lsp sox python3
start_bus

jack_pid=""
trap 'if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi; cleanup' EXIT
# PortAudio's ALSA host finds no device, so the server's is the only one.
ALSA_CONFIG_PATH="${ORV_SOURCE_DIR:-.}/engine/tests/data/alsa-no-device.conf"
JACK_DEFAULT_SERVER="orv-take-$$"
JACK_NO_START_SERVER=1
export ALSA_CONFIG_PATH JACK_DEFAULT_SERVER JACK_NO_START_SERVER
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 -C 2 -P 2 >"$work/jackd.log" 2>&1 &
jack_pid=$!
# PortAudio lists JACK's device only when the server is up as it starts, at the first Ctrl+R. A
# client that asks while the server is still starting may be turned away, so this asks again.
jack_ready=""
for _ in $(seq 600); do
  if jack_lsp 2>/dev/null | grep -qx 'system:capture_1'; then jack_ready=1; break; fi
  sleep 0.1
done
[ -n "$jack_ready" ] || { cat "$work/jackd.log"; fail "the JACK server did not start"; }

# The preferences name the server's device ("jack:system") for both directions, by its key: the
# 64-bit FNV-1a hash of the identifier.
key=$(python3 -c '
h = 0xcbf29ce484222325
for b in b"jack:system":
    h = ((h ^ b) * 0x100000001b3) % 2**64
print(h)')
home="$work/home"
mkdir -p "$home/.local/share/hu.zorvik.sound"
printf '{"appearance": "light", "welcomed": true, "output": %s, "input": %s}' "$key" "$key" \
  >"$home/.local/share/hu.zorvik.sound/preferences.json"
takes="$home/Music/Orvandel Recordings"

# The frames of the one take in $takes: what its header counts, what its length holds and what
# sox reads, on one line.
take_frames() {
  python3 - "$1" <<'EOF'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(44)
    f.seek(0, 2)
    size = f.tell()
align = struct.unpack_from("<H", head, 32)[0]
data = struct.unpack_from("<I", head, 40)[0]
print(data // align, (size - 44) // align)
EOF
}

# A sound file open in the window, whose document area has the keyboard focus; its take goes into
# a new document.
sox -n -r 48000 -c 1 "$work/tone.wav" synth 1 sine 440
start_xvfb 1280x720
HOME=$home VARNELL_LOG=info QT_QPA_PLATFORM=xcb "$binary" "$work/tone.wav" >"$work/app.log" 2>&1 &
app_pid=$!
found=$(find_window tone.wav) || { cat "$work/app.log"; fail "no window titled tone.wav"; }
window=${found% *}
geometry=${found#* }
offsets=${geometry#*+}
left=${offsets%+*}
top=${offsets#*+}

xdotool windowfocus --sync "$window"
sleep 1
xdotool key ctrl+r
# Until the take holds a second; a program that ended meanwhile makes none.
take=""
for _ in $(seq 1200); do
  take=$(find "$takes" -name '*.wav' 2>/dev/null | head -n 1)
  if [ -n "$take" ] && [ "$(stat -c %s "$take")" -gt 192044 ]; then break; fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$take" ] || {
  cat "$work/app.log" "$home/.local/share/hu.zorvik.sound/logs/app.log" >&2
  fail "Ctrl+R made no take in $takes"
}
sleep 1

# The first menu is the application's; its last item is "Quit Orvandel".
xdotool mousemove $((left + 30)) $((top + 9)) click 1
sleep 0.5
xdotool key Up
sleep 0.2
xdotool key Return
status=0
for _ in $(seq 600); do
  if ! kill -0 "$app_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && { cat "$work/app.log"; fail "the program did not end after Quit Orvandel"; }
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "Quit Orvandel during a take ended the program with status $status"; }
if grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/app.log" >/dev/null; then
  cat "$work/app.log"
  fail "the sanitizers reported an error"
fi

set -- $(take_frames "$take")
counted=$1
held=$2
read_back=$(sox -V1 "$take" -t f32 -c 1 - | wc -c)
[ "$counted" -gt 48000 ] || fail "the take's header counts $counted frames"
[ "$counted" -eq "$held" ] || fail "the header counts $counted frames, the file holds $held"
[ $((read_back / 4)) -eq "$counted" ] || fail "sox reads $((read_back / 4)) frames, the header counts $counted"
echo "1 passed, 0 failed"
