#!/bin/sh
# Times three offline operations against a peer tool on the same 10-minute stereo 48 kHz
# file (white noise throughout, a tone from the second second on) and fails when ours
# takes longer than the target ratio allows:
#   measure_loudness          vs ffmpeg -af ebur128=peak=true          ratio <= 1.5
#     and, timed in turn with ffmpeg (median of five runs each), on 1 worker <= 1.0 and
#     on 8 workers <= 0.4
#   profile noise reduction   vs sox noisered (profile of second one)  ratio <= 1.5
#   time_stretch_buffer 150 % vs rubberband -2 -t 1.5 (same engine)    ratio <= 1.2
# Usage: dsp_offline_vs_peers.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_dsp_offline"
require_tools ffmpeg sox rubberband jq

make_work_folder
file="$work/input.wav"
sox -n -r 48000 -c 2 -e float -b 32 "$work/noise.wav" synth 600 whitenoise vol 0.01
sox -n -r 48000 -c 2 -e float -b 32 "$work/tone.wav" synth 599 sine 440 vol 0.3 pad 1@0
sox -m "$work/noise.wav" "$work/tone.wav" -e float -b 32 "$file"
sox "$file" -n trim 0 1 noiseprof "$work/noise.prof"

# Our best real time of one benchmark on the same file, in milliseconds.
ours_ms() {  # benchmark filter
    benchmark_best_ms 3 ORV_BENCH_WAV="$file" "$bench" --benchmark_filter="$1"
}

compare_to_peer "measure_loudness vs ffmpeg ebur128" "$(ours_ms BM_MeasureLoudness)" 1.5 \
    ffmpeg -nostdin -hide_banner -nostats -i "$file" -af ebur128=peak=true -f null -
loudness_on_one_worker_ms() { benchmark_best_ms 1 ORV_BENCH_WAV="$file" "$bench" --benchmark_filter='OnWorkers/1/'; }
loudness_on_eight_workers_ms() { benchmark_best_ms 1 ORV_BENCH_WAV="$file" "$bench" --benchmark_filter='OnWorkers/8/'; }
compare_interleaved "measure_loudness, 1 worker, vs ffmpeg ebur128" 1.0 loudness_on_one_worker_ms ffmpeg \
    ffmpeg -nostdin -hide_banner -nostats -i "$file" -af ebur128=peak=true -f null -
compare_interleaved "measure_loudness, 8 workers, vs ffmpeg ebur128" 0.4 loudness_on_eight_workers_ms ffmpeg \
    ffmpeg -nostdin -hide_banner -nostats -i "$file" -af ebur128=peak=true -f null -
compare_to_peer "profile noise reduction vs sox noisered" "$(ours_ms BM_ProfileNoiseReduction)" 1.5 \
    sox "$file" "$work/cleaned.wav" noisered "$work/noise.prof" 0.21
compare_to_peer "time stretch 150 % vs rubberband" "$(ours_ms BM_TimeStretch/150)" 1.2 \
    rubberband -2 -q -t 1.5 "$file" "$work/stretched.wav"
exit "$peer_status"
