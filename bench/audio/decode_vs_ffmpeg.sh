#!/bin/sh
# Makes ten-minute 44.1 kHz stereo files with ffmpeg, decodes each with
# bench_decode_bench (one process per format) and with
# `ffmpeg -threads 1 -i F -f null -` (libopus decoding for Opus), and prints
# per format our time / ffmpeg's (target <= 1.25) and our peak resident
# memory / decoded bytes (target <= 1.3). Fails when a target is missed.
# Usage: decode_vs_ffmpeg.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_decode_bench"
require_tools ffmpeg
fixture_folder "${2:-}" decode-bench

source="aevalsrc=0.4*sin(2*PI*440*t)+0.1*sin(2*PI*3000*t)|0.3*sin(2*PI*660*t)+0.05*random(0):s=44100:d=600"
make_fixture() {  # name, encoding options
    [ -s "$folder/$1" ] && return 0
    # shellcheck disable=SC2086
    ffmpeg -nostdin -y -hide_banner -loglevel error -f lavfi -i "$source" $2 "$folder/$1"
}
make_fixture s16.wav "-c:a pcm_s16le"
make_fixture s24.wav "-c:a pcm_s24le"
make_fixture s16.flac "-c:a flac -sample_fmt s16"
make_fixture lame.mp3 "-c:a libmp3lame -b:a 192k"
make_fixture vorbis.ogg "-c:a libvorbis -q:a 5"
make_fixture ogg.opus "-c:a libopus -b:a 128k"
make_fixture aac.m4a "-c:a aac -b:a 192k"

status=0
for entry in wav16:s16.wav wav24:s24.wav flac:s16.flac mp3:lame.mp3 vorbis:vorbis.ogg \
             opus:ogg.opus aac:aac.m4a; do
    name=${entry%%:*}
    file=${entry#*:}
    options=""
    [ "$name" = opus ] && options="-c:a libopus"
    # shellcheck disable=SC2086
    peer_ms=$(best_run_ms ffmpeg -nostdin -hide_banner -loglevel error -threads 1 $options \
        -i "$folder/$file" -f null -)
    result=$(ORV_DECODE_BENCH_DIR="$folder" "$bench" --benchmark_filter="BM_Decode/$name\$" \
        --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
    read -r ours_ms decoded peak <<EOT
$(echo "$result" | python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print(min(b["real_time"] for b in runs), max(b["decoded_bytes"] for b in runs),
      max(b["peak_rss_bytes"] for b in runs))')
EOT
    awk -v name="$name" -v ours="$ours_ms" -v peer="$peer_ms" -v decoded="$decoded" -v peak="$peak" 'BEGIN {
        time_ratio = ours / peer; memory_ratio = peak / decoded
        printf "%-7s ours %8.1f ms  ffmpeg %8.1f ms  time %.3f (<= 1.25)  memory %.3f (<= 1.3)\n",
               name, ours, peer, time_ratio, memory_ratio
        exit (time_ratio <= 1.25 && memory_ratio <= 1.3) ? 0 : 1
    }' || status=1
done
exit $status
