#!/bin/sh
# Ten minutes of 44.1 kHz stereo converted to 48 kHz by the convert sheet's job
# (bench_convert_bench, the file read beforehand) and by
# `sox in.wav out.wav rate -v 48000`. Prints both times and their ratio
# (ours / sox, target <= 1.2) and fails when the target is missed.
# Usage: convert_vs_sox.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../../lib/peer_timing.sh
. "$(dirname "$0")/../../lib/peer_timing.sh"
bench="$build_dir/bench/bench_convert_bench"
require_tools sox jq
fixture_folder "${2:-}" convert-bench
input="$folder/in.wav"
if [ ! -s "$input" ]; then
    sox -n -e floating-point -b 32 -r 44100 -c 2 "$input" synth 600 sine 220 sine 330 vol 0.3
fi
make_work_folder

sox_ms=$(best_run_ms sox "$input" "$work/out.wav" rate -v 48000)
ours_ms=$(benchmark_best_ms 3 ORV_CONVERT_WAV="$input" "$bench")

compare_ms "10 min stereo 44.1 to 48 kHz" "$ours_ms" "sox rate -v" "$sox_ms" 1.2
