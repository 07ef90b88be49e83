#!/bin/sh
# Ten minutes of 48 kHz stereo float, written as a WAV take by the take writer
# from a filled capture ring (bench_take_writer_bench, its full sync included)
# and by `sox -t f32 ... -e floating-point -b 32 out.wav` followed by `sync`, on
# the same samples. Prints both times and their ratio (ours / sox, target <= 1.2)
# and fails when the target is missed.
# Usage: take_writer_vs_sox.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_take_writer_bench"
require_tools sox jq
fixture_folder "${2:-}" take-bench
raw="$folder/in.raw"
if [ ! -s "$raw" ]; then
    sox -n -t f32 -r 48000 -c 2 "$raw" synth 600 sine 220 sine 330 vol 0.3
fi
make_work_folder

sox_and_sync() {
    rm -f "$work/out.wav"
    sox -t f32 -r 48000 -c 2 "$raw" -e floating-point -b 32 "$work/out.wav"
    sync
}
sox_ms=$(best_run_ms sox_and_sync)
ours_ms=$(benchmark_best_ms 1 ORV_TAKE_BENCH_RAW="$raw" "$bench")

compare_ms "10 min stereo float take" "$ours_ms" "sox + sync" "$sox_ms" 1.2
