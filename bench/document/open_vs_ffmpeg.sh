#!/bin/sh
# Makes a one-hour 48 kHz stereo 24-bit WAV with ffmpeg and opens it as a
# document (bench_open_bench, eight workers), timed in turn with
# `ffmpeg -threads 1 -i F -f null -`, five runs each: prints the median wall
# time of the open (target <= 1000 ms) and its ratio to ffmpeg's (target
# <= 0.4). Fails when a target is missed.
# Usage: open_vs_ffmpeg.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_open_bench"
require_tools ffmpeg jq
fixture_folder "${2:-}" open-bench
file="$folder/hour-s24.wav"
[ -s "$file" ] || ffmpeg -nostdin -y -hide_banner -loglevel error -f lavfi \
    -i "aevalsrc=0.4*sin(2*PI*440*t)+0.1*sin(2*PI*3000*t)|0.3*sin(2*PI*660*t)+0.05*random(0):s=48000:d=3600" \
    -c:a pcm_s24le "$file"

our_open_ms() { benchmark_best_ms 1 ORV_OPEN_BENCH_FILE="$file" "$bench"; }
compare_interleaved "open a one-hour WAV vs ffmpeg -f null" 0.4 our_open_ms ffmpeg \
    ffmpeg -nostdin -hide_banner -loglevel error -threads 1 -i "$file" -f null -
awk -v ours="$ours_ms" 'BEGIN {
    printf "open a one-hour WAV: %.1f ms (target <= 1000)\n", ours
    exit ours <= 1000 ? 0 : 1 }' || peer_status=1
exit "$peer_status"
