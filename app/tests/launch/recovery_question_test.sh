#!/bin/sh
# The question at start-up, as a person meets it after the program was killed: under Xvfb, where
# no window manager keeps a dialog above its window, a marker added and kept for recovery, then
# `kill -9`; the next start asks whether to open what was kept, and that question lies above the
# window and is painted (what the screen shows where it lies changes once Escape has answered
# "Decide later", and it shows more than one colour before); the kept work stays for the next start.
# Usage: recovery_question_test.sh BINARY ARTEFACT_FOLDER
set -eu
. "$(dirname "$0")/../x_session.sh"

binary=$1
artefacts=$2
mkdir -p "$artefacts"

need_tools Xvfb xwininfo xdotool import identify convert compare dbus-daemon sox
start_bus
start_xvfb 1920x1080

start_app() {
  HOME=$home QT_QPA_PLATFORM=xcb SOUND_NO_AUDIO=1 "$binary" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# The window ids of the root's children, top first.
stacking() {
  xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'
}

# Prints the id and the geometry ("WxH+X+Y") of the shown top-level window that Qt names after
# the program, as it names an untitled question (its hidden helper windows carry the name too).
find_question() {
  for _ in $(seq 900); do
    for id in $(xwininfo -root -children | grep '"orvandel": (' | awk '{print $1}'); do
      if xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
        xwininfo -root -children | grep "^ *$id " | awk '{print $1, $(NF-1)}'
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

home=$(fresh_home recovery light)
recovery="$home/.local/share/hu.zorvik.sound/recovery"
sox -n -r 48000 -c 1 "$work/tone.wav" synth 2 sine 440
start_app "$work/tone.wav"
found=$(find_window tone.wav) || { cat "$work/app.log"; fail "no window titled tone.wav"; }
xdotool windowfocus --sync "${found% *}"
xdotool key m
# Kept once both the journal's state and the entry that names it are written.
entry=""
for _ in $(seq 600); do
  entry=$(find "$recovery" -maxdepth 2 -name '*.json' 2>/dev/null | head -n 1)
  if [ -n "$entry" ] && [ -f "${entry%.json}.journal/state.json" ]; then break; fi
  entry=""
  sleep 0.1
done
[ -n "$entry" ] || { cat "$work/app.log"; fail "the added marker was not kept for recovery"; }
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

start_app
found=$(find_window) || { cat "$work/app.log"; fail "no window titled Orvandel after the kill"; }
window=${found% *}
asked=$(find_question) || { cat "$work/app.log"; fail "no question at the start after the kill"; }
question=${asked% *}
geometry=${asked#* }
size=${geometry%%+*}
offsets=${geometry#*+}
crop="${size}+${offsets%+*}+${offsets#*+}"

# Painted above the window: the question comes before the window in the stacking order, and its
# rectangle on screen holds its texts and buttons.
above=no
colours=0
for _ in $(seq 50); do
  import -window root "$artefacts/recovery-question.png"
  convert "$artefacts/recovery-question.png" -crop "$crop" +repage "$work/asked.png"
  colours=$(identify -format '%k' "$work/asked.png")
  order=$(stacking | grep -n -e "^$question\$" -e "^$window\$" | head -n 1 | cut -d: -f2)
  if [ "$order" = "$question" ] && [ "$colours" -gt 8 ]; then
    above=yes
    break
  fi
  sleep 0.2
done
[ "$above" = yes ] || fail "the question ($question) is not painted above the window ($window): $colours colours"

xdotool windowfocus --sync "$question"
xdotool key Escape
for _ in $(seq 50); do
  if ! xwininfo -id "$question" 2>/dev/null | grep -q IsViewable; then break; fi
  sleep 0.1
done
xwininfo -id "$question" 2>/dev/null | grep -q IsViewable && fail "Escape did not answer the question"
sleep 0.5
import -window root "$artefacts/recovery-answered.png"
convert "$artefacts/recovery-answered.png" -crop "$crop" +repage "$work/answered.png"
changed=$(compare -metric AE "$work/asked.png" "$work/answered.png" null: 2>&1 || true)
pixels=$(( ${size%x*} * ${size#*x} ))
[ "${changed%% *}" -gt $((pixels / 10)) ] ||
  fail "the screen where the question lay hardly changed once it was answered ($changed of $pixels pixels)"
[ -f "$entry" ] || fail "Decide later threw the kept work away"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "1 passed, 0 failed"
