#!/bin/sh
# One hour of 48 kHz stereo float WAV read back with its integrated loudness,
# as a new document's take is when it ends (bench_take_decode_bench), and by
# `ffmpeg -i take.wav -af ebur128 -f null -` on the same file. Prints both
# times and their ratio (ours / ffmpeg, target <= 1.0) and fails when the
# target is missed.
# Usage: take_decode_vs_ffmpeg.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../../lib/peer_timing.sh
. "$(dirname "$0")/../../lib/peer_timing.sh"
bench="$build_dir/bench/bench_take_decode_bench"
require_tools sox ffmpeg jq
fixture_folder "${2:-}" take-decode-bench
take="$folder/take.wav"
if [ ! -s "$take" ]; then
    sox -n -e floating-point -b 32 -r 48000 -c 2 "$take" synth 3600 sine 220 sine 330 vol 0.3
fi

ffmpeg_ms=$(best_run_ms ffmpeg -nostdin -i "$take" -af ebur128 -f null -)
ours_ms=$(benchmark_best_ms 3 ORV_TAKE_DECODE_WAV="$take" "$bench")

compare_ms "1 h stereo float take read back with its loudness" "$ours_ms" "ffmpeg ebur128" "$ffmpeg_ms" 1.0
