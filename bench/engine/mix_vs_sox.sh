#!/bin/sh
# Makes 16 ten-minute 48 kHz stereo WAV files with sox, mixes them at per-file
# gains without inserts with bench_mixdown_bench (decoding included) and with
# `sox -m -v G F ... -n`, and prints both multiples of real time and their ratio
# (ours / sox, target >= 1). Fails when the target is missed.
# Usage: mix_vs_sox.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_mixdown_bench"
require_tools sox
fixture_folder "${2:-}" mix-bench

files=""
gains=""
sox_inputs=""
for i in $(seq 1 16); do
    file="$folder/track$i.wav"
    if [ ! -s "$file" ]; then
        sox -n -r 48000 -c 2 -b 16 "$file" synth 600 sine $((110 * i)) sine $((165 * i)) \
            vol 0.3
    fi
    gain=$(awk -v i="$i" 'BEGIN { printf "%.3f", 0.2 + 0.05 * (i % 5) }')
    files="$files $file"
    gains="$gains $gain"
    sox_inputs="$sox_inputs -v $gain $file"
done

# shellcheck disable=SC2086
sox_seconds=$(best_run_ms sox -m $sox_inputs -n | awk '{ printf "%.3f", $1 / 1000 }')
ours_ms=$(benchmark_best_ms 1 ORV_MIX_BENCH_FILES="$files" ORV_MIX_BENCH_GAINS="$gains" "$bench" \
    --benchmark_filter='BM_MixFiles')

awk -v ours_ms="$ours_ms" -v sox="$sox_seconds" 'BEGIN {
    ours_x = 600 / (ours_ms / 1000); sox_x = 600 / sox; ratio = ours_x / sox_x
    printf "16 x 10 min: ours %.1f x real time, sox -m %.1f x real time, ratio %.2f (target >= 1)\n",
        ours_x, sox_x, ratio
    exit ratio >= 1 ? 0 : 1
}'
