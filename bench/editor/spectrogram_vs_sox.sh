#!/bin/sh
# Times the spectrogram of half an hour of one 48 kHz channel, every tile on one thread
# (bench_spectrogram), against `sox ... spectrogram -r -y 1025` at one column per hop of 512
# samples (93.75 columns a second; half an hour is near the 200,000 columns sox can draw), its
# PNG written. The two read different sounds of the same length (speech made in the benchmark,
# pink noise for sox); the transforms cost the same whatever they read. Prints the time ratio
# ours / sox: a figure to report, with no target.
# Usage: spectrogram_vs_sox.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_spectrogram"
require_tools sox jq
fixture_folder "${2:-}" spectrogram-bench
make_work_folder
sound="$folder/half-hour.wav"
[ -s "$sound" ] || sox -n -r 48000 -c 1 -b 16 "$sound" synth 1800 pinknoise vol 0.3

ours_ms=$(benchmark_best_ms 3 "$bench" --benchmark_filter='BM_SpectrogramOfAChannel/minutes:30/threads:1/real_time$')
sox_ms=$(best_run_ms sox "$sound" -n spectrogram -r -y 1025 -X 93.75 -o "$work/spectrogram.png")
awk -v ours="$ours_ms" -v peer="$sox_ms" 'BEGIN {
    if (!(ours + 0 > 0) || !(peer + 0 > 0)) {
        printf "spectrogram of half an hour vs sox: no time measured (ours %s, sox %s)\n", ours, peer
        exit 1
    }
    printf "spectrogram of half an hour vs sox: ours %.1f ms, sox %.1f ms, ratio %.3f (reported)\n", ours, peer, ours / peer
}'
