#!/bin/sh
# Times three offline operations against a peer tool on the same 10-minute stereo 48 kHz
# file (white noise throughout, a tone from the second second on) and fails when ours
# takes longer than the target ratio allows:
#   measure_loudness          vs ffmpeg -af ebur128=peak=true          ratio <= 1.5
#   profile noise reduction   vs sox noisered (profile of second one)  ratio <= 1.5
#   time_stretch_buffer 150 % vs rubberband -2 -t 1.5 (same engine)    ratio <= 1.2
# Usage: dsp_offline_vs_peers.sh <release build folder>
set -eu
build_dir=${1:?release build folder}
bench="$build_dir/bench/bench_dsp_offline"
for tool in ffmpeg sox rubberband python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/input.wav"
sox -n -r 48000 -c 2 -e float -b 32 "$work/noise.wav" synth 600 whitenoise vol 0.01
sox -n -r 48000 -c 2 -e float -b 32 "$work/tone.wav" synth 599 sine 440 vol 0.3 pad 1@0
sox -m "$work/noise.wav" "$work/tone.wav" -e float -b 32 "$file"
sox "$file" -n trim 0 1 noiseprof "$work/noise.prof"

# Best of three wall-clock runs of a command, in milliseconds.
best_ms() {
    best=""
    for _ in 1 2 3; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
        if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
    done
    echo "$best"
}

# Our best real time of one benchmark on the same file, in milliseconds.
ours_ms() {
    ORV_BENCH_WAV="$file" "$bench" --benchmark_filter="$1" --benchmark_repetitions=3 \
        --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
print(min(b["real_time"] * scale[b["time_unit"]] for b in runs))'
}

status=0
compare() {
    name=$1 ours=$2 peer=$3 target=$4
    if ! awk -v name="$name" -v ours="$ours" -v peer="$peer" -v target="$target" 'BEGIN {
        ratio = ours / peer
        printf "%s: ours %.0f ms, peer %.0f ms, ratio %.2f (target <= %s)\n", name, ours, peer, ratio, target
        exit ratio <= target ? 0 : 1
    }'; then status=1; fi
}

compare "measure_loudness vs ffmpeg ebur128" "$(ours_ms 'BM_MeasureLoudness')" \
    "$(best_ms ffmpeg -nostdin -hide_banner -nostats -i "$file" -af ebur128=peak=true -f null -)" 1.5
compare "profile noise reduction vs sox noisered" "$(ours_ms 'BM_ProfileNoiseReduction')" \
    "$(best_ms sox "$file" "$work/cleaned.wav" noisered "$work/noise.prof" 0.21)" 1.5
compare "time stretch 150 % vs rubberband" "$(ours_ms 'BM_TimeStretch/150')" \
    "$(best_ms rubberband -2 -q -t 1.5 "$file" "$work/stretched.wav")" 1.2
exit $status
