#!/bin/sh
# Times three offline operations against a peer tool on the same 10-minute stereo 48 kHz
# file (white noise throughout, a tone from the second second on) and fails when ours
# takes longer than the target ratio allows:
#   measure_loudness          vs ffmpeg -af ebur128=peak=true          ratio <= 1.5
#   profile noise reduction   vs sox noisered (profile of second one)  ratio <= 1.5
#   time_stretch_buffer 150 % vs rubberband -2 -t 1.5 (same engine)    ratio <= 1.2
# Usage: dsp_offline_vs_peers.sh <release build folder>
set -eu
. "$(dirname "$0")/../lib/peer_timing.sh"
build_dir=${1:?release build folder}
bench="$build_dir/bench/bench_dsp_offline"
for tool in ffmpeg sox rubberband jq; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/input.wav"
sox -n -r 48000 -c 2 -e float -b 32 "$work/noise.wav" synth 600 whitenoise vol 0.01
sox -n -r 48000 -c 2 -e float -b 32 "$work/tone.wav" synth 599 sine 440 vol 0.3 pad 1@0
sox -m "$work/noise.wav" "$work/tone.wav" -e float -b 32 "$file"
sox "$file" -n trim 0 1 noiseprof "$work/noise.prof"

# Our best real time of one benchmark on the same file, in milliseconds.
ours_ms() {
    ORV_BENCH_WAV="$file" "$bench" --benchmark_filter="$1" --benchmark_repetitions=3 \
        --benchmark_format=json 2>/dev/null | best_real_time_ms
}

status=0
compare() {  # label, our ms, peer ms, target
    compare_ms "$1" "$2" peer "$3" "$4" || status=1
}

compare "measure_loudness vs ffmpeg ebur128" "$(ours_ms 'BM_MeasureLoudness')" \
    "$(best_run_ms ffmpeg -nostdin -hide_banner -nostats -i "$file" -af ebur128=peak=true -f null -)" 1.5
compare "profile noise reduction vs sox noisered" "$(ours_ms 'BM_ProfileNoiseReduction')" \
    "$(best_run_ms sox "$file" "$work/cleaned.wav" noisered "$work/noise.prof" 0.21)" 1.5
compare "time stretch 150 % vs rubberband" "$(ours_ms 'BM_TimeStretch/150')" \
    "$(best_run_ms rubberband -2 -q -t 1.5 "$file" "$work/stretched.wav")" 1.2
exit $status
