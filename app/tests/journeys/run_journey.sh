#!/bin/sh
# Runs one journey of journeys.py against the real program in an X session of its own: a session
# bus, a 1920x1080 Xvfb screen, a fresh TMPDIR; the driver makes the homes and starts the program.
# Usage: run_journey.sh BINARY X_DROP ARTEFACT_FOLDER JOURNEY
set -eu
here=$(dirname "$0")
. "$here/../x_session.sh"

need_tools python3 Xvfb xwininfo xdotool import identify dbus-daemon sox flac jq ffmpeg ffprobe unzip
start_bus
start_xvfb 1920x1080
rm -rf "${3:?}/$4"
mkdir -p "$3/$4"
python3 -B "$here/journeys.py" --binary "$1" --drop "$2" --artefacts "$3/$4" --work "$work" "$4"
