#!/bin/sh
# Makes one-hour 48 kHz stereo files with ffmpeg (24-bit where the format has
# a sample size), then per format decodes each in turn with bench_decode_bench
# (one process per run) and with `ffmpeg -threads 1 -i F -f null -` (libopus
# decoding for Opus), five runs each, and prints the medians: our time /
# ffmpeg's against the format's target, and our peak resident memory /
# decoded bytes (target <= 1.1). Fails when a target is missed.
# Usage: decode_vs_ffmpeg.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_decode_bench"
require_tools ffmpeg python3
fixture_folder "${2:-}" decode-bench-hour

source="aevalsrc=0.4*sin(2*PI*440*t)+0.1*sin(2*PI*3000*t)|0.3*sin(2*PI*660*t)+0.05*random(0):s=48000:d=3600"
make_fixture() {  # name, encoding options
    [ -s "$folder/$1" ] && return 0
    # shellcheck disable=SC2086
    ffmpeg -nostdin -y -hide_banner -loglevel error -f lavfi -i "$source" $2 "$folder/$1"
}
make_fixture s16.wav "-c:a pcm_s16le"
make_fixture s24.wav "-c:a pcm_s24le"
make_fixture s24.flac "-c:a flac -sample_fmt s32"
make_fixture lame.mp3 "-c:a libmp3lame -b:a 192k"
make_fixture vorbis.ogg "-c:a libvorbis -q:a 5"
make_fixture ogg.opus "-c:a libopus -b:a 128k"
make_fixture aac.m4a "-c:a aac -b:a 192k"

status=0
for entry in wav16:s16.wav:0.6 wav24:s24.wav:0.6 flac:s24.flac:1.0 mp3:lame.mp3:1.0 \
             vorbis:vorbis.ogg:1.25 opus:ogg.opus:1.0 aac:aac.m4a:1.25; do
    name=${entry%%:*}
    rest=${entry#*:}
    file=${rest%%:*}
    target=${rest#*:}
    options=""
    [ "$name" = opus ] && options="-c:a libopus"
    our_runs="" peer_runs="" run=0
    while [ "$run" -lt 5 ]; do
        our_runs="$our_runs $(ORV_DECODE_BENCH_DIR="$folder" "$bench" --benchmark_filter="BM_Decode/$name\$" \
            --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"][0]
print(b["real_time"], b["decoded_bytes"], b["peak_rss_bytes"], sep=":")')"
        start=$(date +%s%N)
        # shellcheck disable=SC2086
        ffmpeg -nostdin -hide_banner -loglevel error -threads 1 $options -i "$folder/$file" -f null -
        peer_runs="$peer_runs $(( $(date +%s%N) - start ))"
        run=$((run + 1))
    done
    # shellcheck disable=SC2046,SC2086  # the lists are split into their numbers
    ours_ms=$(median $(printf '%s\n' $our_runs | cut -d: -f1))
    # shellcheck disable=SC2086
    decoded=$(printf '%s\n' $our_runs | cut -d: -f2 | sort -g | tail -1)
    # shellcheck disable=SC2046,SC2086
    peak=$(median $(printf '%s\n' $our_runs | cut -d: -f3))
    # shellcheck disable=SC2086
    peer_ms=$(median $peer_runs | awk '{ printf "%.3f", $1 / 1e6 }')
    awk -v name="$name" -v ours="$ours_ms" -v peer="$peer_ms" -v decoded="$decoded" -v peak="$peak" \
        -v target="$target" 'BEGIN {
        time_ratio = ours / peer; memory_ratio = peak / decoded
        printf "%-7s ours %8.1f ms  ffmpeg %8.1f ms  time %.3f (<= %s)  memory %.3f (<= 1.1)\n",
               name, ours, peer, time_ratio, target, memory_ratio
        exit (time_ratio <= target && memory_ratio <= 1.1) ? 0 : 1
    }' || status=1
done
exit $status
