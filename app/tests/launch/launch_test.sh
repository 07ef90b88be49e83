#!/bin/sh
# The program as a person starts it: under Xvfb on a 1920x1080 screen with a fresh home whose
# preferences ask for the dark appearance, the first window is "Orvandel", 1440x900, centred,
# its welcome sheet painted in the dark card colour under a dark menu bar whose open menu is dark, and Ctrl+Q ends
# the program with status 0; on a 1280x720 screen with the light appearance the window is no
# larger than the screen and its menu bar and open menu are light; started with a sound file the
# window is titled with the file's name, and with a text file it shows the notice that the file
# cannot be opened; offscreen on a 1920x1080 screen the test hook saves the first frame.
# Usage: launch_test.sh BINARY ARTEFACT_FOLDER
set -eu
. "$(dirname "$0")/../x_session.sh"

binary=$1
artefacts=$2
mkdir -p "$artefacts"

need_tools Xvfb xwininfo xdotool import identify dbus-daemon sox
start_bus

# Screenshots the screen into $1 until the pixel at ($2, $3) is #$4, for at most 20 s; prints
# the pixel last seen.
await_pixel() {
  for _ in $(seq 100); do
    import -window root "$1"
    seen=$(identify -format "%[hex:p{$2,$3}]" "$1")
    if [ "$seen" = "$4" ]; then break; fi
    sleep 0.2
  done
  echo "$seen"
}

# The menu bar atop the window at ($1, $2): its background is #$3 right of the titles; a click on
# the first title opens its menu with the title on the accent #$4 and the menu on a surface
# whose red channel is above 0x80 when $5 is "light", below when "dark". The open menu's screen
# goes to $6; Escape closes the menu again.
check_menu_bar() {
  bar=$(await_pixel "$6" $(($1 + 1000)) $(($2 + 5)) "$3")
  [ "$bar" = "$3" ] || fail "the menu bar is #$bar, not #$3"
  xdotool mousemove $(($1 + 30)) $(($2 + 9)) click 1
  title=$(await_pixel "$6" $(($1 + 8)) $(($2 + 3)) "$4")
  [ "$title" = "$4" ] || fail "the open menu's title is on #$title, not #$4"
  red=$(identify -format "%[fx:int(255*p{$(($1 + 160)),$(($2 + 30))}.r)]" "$6")
  if [ "$5" = light ]; then [ "$red" -gt 128 ]; else [ "$red" -lt 128 ]; fi ||
    fail "the open menu's red channel is $red in the $5 appearance"
  xdotool key Escape
}

# Starts the program with the home $1 and the further arguments.
start_app() {
  home=$1
  shift
  HOME=$home QT_QPA_PLATFORM=xcb "$binary" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
}

stop_app() {
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

# The left and top edges of the window of geometry $1 ("WxH+X+Y").
window_origin() {
  offsets=${1#*+}
  echo "${offsets%+*} ${offsets#*+}"
}

# 1920x1080, dark: title, size, menu bar, centre colour, Ctrl+Q.
start_xvfb 1920x1080
start_app "$(fresh_home large dark)"
found=$(find_window) || { cat "$work/app.log"; fail "no window titled Orvandel"; }
window=${found% *}
geometry=${found#* }
[ "${geometry%%+*}" = "1440x900" ] || fail "the window is $geometry, not 1440x900"
check_menu_bar $(window_origin "$geometry") 2A2A2D CF3236 dark "$artefacts/menu-bar-dark.png"
import -window root "$artefacts/launch-1920x1080.png"
# A fresh home is not welcomed yet: the welcome sheet, 580 px wide and centred, lies over the
# start screen; 440 px from the window's left edge is inside its left padding.
origin=$(window_origin "$geometry")
sheet=$(identify -format "%[hex:p{$((${origin% *} + 440)),$((${origin#* } + 450))}]" "$artefacts/launch-1920x1080.png")
[ "$sheet" = "1B1B1E" ] || fail "the welcome sheet is #$sheet, not the dark card colour #1B1B1E"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "Ctrl+Q ended the program with status $status"; }
stop_xvfb

# 1280x720, light: no larger than the screen, a light menu bar.
start_xvfb 1280x720
start_app "$(fresh_home small light)"
found=$(find_window) || { cat "$work/app.log"; fail "no window titled Orvandel on the small screen"; }
geometry=${found#* }
size=${geometry%%+*}
[ "${size%x*}" -le 1280 ] && [ "${size#*x}" -le 720 ] || fail "the window is $size on a 1280x720 screen"
check_menu_bar $(window_origin "$geometry") F4F4F5 D70A0F light "$artefacts/menu-bar-light.png"
stop_app
stop_xvfb

# 1920x1080, light, with a file: a sound file names the window; a text file leaves the window
# "Orvandel" with the error notice: its card (#1F1F22 in the light appearance) ends 20 px above
# the window's foot, centred.
start_xvfb 1920x1080
sox -n -r 48000 -c 1 "$work/tone.wav" synth 1 sine 440
start_app "$(fresh_home sound light)" "$work/tone.wav"
find_window tone.wav >/dev/null || { cat "$work/app.log"; fail "no window titled tone.wav"; }
stop_app
printf 'not a sound\n' >"$work/notes.txt"
start_app "$(fresh_home text light)" "$work/notes.txt"
found=$(find_window) || { cat "$work/app.log"; fail "no window titled Orvandel for a text file"; }
geometry=${found#* }
size=${geometry%%+*}
set -- $(window_origin "$geometry")
notice=$(await_pixel "$artefacts/text-file-notice.png" $(($1 + ${size%x*} / 2)) $(($2 + ${size#*x} - 24)) 1F1F22)
[ "$notice" = 1F1F22 ] || fail "no notice on screen for a text file: #$notice where its card would be"
stop_app
stop_xvfb

# Offscreen, 1920x1080: the first frame's grab.
printf '{"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}' \
  >"$work/screens.json"
rm -f "$artefacts/first-frame.png"
HOME="$(fresh_home offscreen dark)" QT_QPA_PLATFORM="offscreen:configfile=$work/screens.json" \
  ORV_FIRST_FRAME_PNG="$artefacts/first-frame.png" timeout 60 "$binary" >"$work/app.log" 2>&1 ||
  { cat "$work/app.log"; fail "the offscreen run did not end well"; }
grep 'first frame after' "$work/app.log" || true
[ "$(identify -format '%wx%h' "$artefacts/first-frame.png")" = "1440x900" ] || fail "the first frame is not 1440x900"
echo "1 passed, 0 failed"
