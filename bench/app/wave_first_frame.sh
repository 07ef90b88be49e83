#!/bin/sh
# Launches the program on an hour of audio under Xvfb, each run with a fresh home, and times
# from just before the launch to its first painted frame ("window"), to the first frame after
# the file's tab opened ("document") and to the first frame whose pixels hold the waveform's
# colour ("waveform"), through the timing build orvandel_wave_timing. The hour is 48 kHz
# 24-bit stereo WAV made with sox, and the same as FLAC (`flac -5`) and MP3 (ffmpeg, 192
# kbit/s), kept in the fixture folder between runs. Five rounds, one run of each format per
# round, then the medians with the load before and after. Targets: the waveform of the WAV
# within 500 ms, of the FLAC and the MP3 within 1000 ms. Fails when a target is missed. For
# the figures on 8 cores run it under `taskset -c 0-7`.
# Usage: wave_first_frame.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
program="$build_dir/bench/orvandel_wave_timing"
[ -x "$program" ] || { echo "$program is missing: build orvandel_wave_timing"; exit 1; }
require_tools sox flac ffmpeg Xvfb dbus-daemon python3
fixture_folder "${2:-}" wave-first-frame

[ -s "$folder/hour.wav" ] ||
    sox -n -r 48000 -c 2 -b 24 "$folder/hour.wav" synth 3600 sine 440 sine 660 vol 0.5 2>/dev/null
[ -s "$folder/hour.flac" ] || flac -5 -s -f "$folder/hour.wav" -o "$folder/hour.flac"
[ -s "$folder/hour.mp3" ] ||
    ffmpeg -nostdin -y -hide_banner -loglevel error -i "$folder/hour.wav" -c:a libmp3lame -b:a 192k "$folder/hour.mp3"

make_work_folder
xvfb_pid="" bus_pid=""
# shellcheck disable=SC2317  # called by the trap
stop_servers() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$bus_pid" ]; then kill "$bus_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap stop_servers EXIT
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus-address" 4>"$work/bus-pid"
bus_pid=$(cat "$work/bus-pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
exec 3>&-
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# One launch on a file with a fresh home: the milliseconds from the launch to the window,
# the document and the waveform, joined by colons.
one_launch() {  # file
    home=$(mktemp -d "$work/home-XXXXXX")
    HOME="$home" XDG_RUNTIME_DIR="$home" python3 - "$program" "$1" <<'PY'
import subprocess, sys, time
start = time.time_ns()
run = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120, text=True)
moments = dict(line.split()[:2] for line in run.stderr.splitlines()
               if line.split()[:1] in (["window"], ["document"], ["waveform"]))
missing = [name for name in ("window", "document", "waveform") if name not in moments]
if run.returncode != 0 or missing:
    sys.exit(f"no {', '.join(missing) or 'clean exit'} from {sys.argv[2]}: {run.stderr[-2000:]}")
print(":".join(f"{(int(moments[name]) - start) / 1e6:.1f}" for name in ("window", "document", "waveform")))
PY
    rm -rf "$home"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores for us"
runs_wav="" runs_flac="" runs_mp3=""
round=0
while [ "$round" -lt 5 ]; do
    runs_wav="$runs_wav $(one_launch "$folder/hour.wav")"
    runs_flac="$runs_flac $(one_launch "$folder/hour.flac")"
    runs_mp3="$runs_mp3 $(one_launch "$folder/hour.mp3")"
    round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The median of one field of a list of runs, each of fields joined by colons.
field_median() {  # list, field number
    # shellcheck disable=SC2046,SC2086  # the list is split into its runs
    median $(printf '%s\n' $1 | cut -d: -f"$2")
}
status=0
for entry in "wav:500:$runs_wav" "flac:1000:$runs_flac" "mp3:1000:$runs_mp3"; do
    name=${entry%%:*}
    rest=${entry#*:}
    target=${rest%%:*}
    runs=${rest#*:}
    awk -v name="$name" -v window="$(field_median "$runs" 1)" -v document="$(field_median "$runs" 2)" \
        -v waveform="$(field_median "$runs" 3)" -v target="$target" 'BEGIN {
        printf "%-4s window %7.1f ms  document %7.1f ms  waveform %7.1f ms (<= %s)\n", name, window, document, waveform, target
        exit waveform <= target ? 0 : 1
    }' || status=1
done
exit $status
