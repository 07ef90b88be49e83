#!/bin/sh
# Makes one-hour 48 kHz stereo files with ffmpeg (24-bit where the format has
# a sample size), then per format decodes each in turn with bench_decode_bench
# (one process per run) and with `ffmpeg -threads 1 -i F -f null -` (FFmpeg's
# own Opus decoder for Opus), five runs each, and prints the medians: our time
# / ffmpeg's against the format's target, our CPU time (all threads, user and
# system) / ffmpeg's, held to 1.2 for WAV, and our peak resident memory /
# decoded bytes (target <= 1.1). Then one hour of speech (espeak-ng's voice,
# stereo at 48 kHz), as `flac -5` and `lame -b 192` make it, which we decode
# in stretches on every core: our runs on all cores and on 1, 2 and 4
# workers, interleaved with `ffmpeg -threads 1` and `-threads 0` decoding to
# f32le, five rounds, medians, with the load before and after; targets
# <= 1500 ms, <= 0.35 x ffmpeg on one thread, below ffmpeg on all threads.
# Fails when a target is missed. For the figures on 8 cores run it under
# `taskset -c 0-7`.
# Usage: decode_vs_ffmpeg.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_decode_bench"
require_tools ffmpeg python3 /usr/bin/time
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

make_work_folder
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores for us"
# The median of one field of a list of runs, each fields joined by colons.
field_median() {  # list, field number
    # shellcheck disable=SC2046,SC2086  # the list is split into its runs
    median $(printf '%s\n' $1 | cut -d: -f"$2")
}
status=0
# name:file:time target:CPU target (- for none)
for entry in wav16:s16.wav:0.5:1.2 wav24:s24.wav:0.3:1.2 flac:s24.flac:1.0:- mp3:lame.mp3:1.0:- \
             vorbis:vorbis.ogg:1.25:- opus:ogg.opus:0.5:- aac:aac.m4a:1.25:-; do
    name=$(echo "$entry" | cut -d: -f1)
    file=$(echo "$entry" | cut -d: -f2)
    target=$(echo "$entry" | cut -d: -f3)
    cpu_target=$(echo "$entry" | cut -d: -f4)
    our_runs="" peer_runs="" run=0
    while [ "$run" -lt 5 ]; do
        our_runs="$our_runs $(ORV_DECODE_BENCH_DIR="$folder" "$bench" --benchmark_filter="BM_Decode/$name\$" \
            --benchmark_min_time=0.01 --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"][0]
print(b["real_time"], b["decoded_bytes"], b["peak_rss_bytes"], b["process_cpu_ms"], sep=":")')"
        /usr/bin/time -f '%e %U %S' -o "$work/peer-time" \
            ffmpeg -nostdin -hide_banner -loglevel error -threads 1 -i "$folder/$file" -f null -
        peer_runs="$peer_runs $(awk '{ printf "%.1f:%.1f", $1 * 1000, ($2 + $3) * 1000 }' "$work/peer-time")"
        run=$((run + 1))
    done
    # shellcheck disable=SC2086
    decoded=$(printf '%s\n' $our_runs | cut -d: -f2 | sort -g | tail -1)
    awk -v name="$name" -v ours="$(field_median "$our_runs" 1)" -v peer="$(field_median "$peer_runs" 1)" \
        -v our_cpu="$(field_median "$our_runs" 4)" -v peer_cpu="$(field_median "$peer_runs" 2)" \
        -v decoded="$decoded" -v peak="$(field_median "$our_runs" 3)" -v target="$target" \
        -v cpu_target="$cpu_target" 'BEGIN {
        time_ratio = ours / peer; cpu_ratio = our_cpu / peer_cpu; memory_ratio = peak / decoded
        printf "%-7s ours %8.1f ms  ffmpeg %8.1f ms  time %.3f (<= %s)  cpu %8.1f / %8.1f ms = %.3f (<= %s)  memory %.3f (<= 1.1)\n",
               name, ours, peer, time_ratio, target, our_cpu, peer_cpu, cpu_ratio, cpu_target, memory_ratio
        exit (time_ratio <= target && (cpu_target == "-" || cpu_ratio <= cpu_target) && memory_ratio <= 1.1) ? 0 : 1
    }' || status=1
done
echo "load after the formats: $(cut -d' ' -f1-3 /proc/loadavg)"
require_tools espeak-ng sox soxi flac lame
make_speech() {
    [ -s "$folder/speech.flac" ] && [ -s "$folder/speech.mp3" ] && return 0
    python3 -c '
import random
random.seed(1)
words = ("the quick brown fox jumps over a lazy dog while seven sailors sing about distant "
         "harbours and quiet evenings by the river").split()
print(" ".join(random.choice(words) for _ in range(1200)))' >"$folder/speech.txt"
    espeak-ng -f "$folder/speech.txt" -w "$folder/voice.wav"
    sox "$folder/voice.wav" -r 48000 -c 2 -b 16 "$folder/voice48.wav" remix 1 1v0.8
    repeats=$(python3 -c "import math; print(math.ceil(3600 / $(soxi -D "$folder/voice48.wav")) - 1)")
    sox "$folder/voice48.wav" "$folder/speech.wav" repeat "$repeats" trim 0 3600
    flac -5 -s -f "$folder/speech.wav" -o "$folder/speech.flac"
    lame --quiet -b 192 "$folder/speech.wav" "$folder/speech.mp3"
    rm -f "$folder/speech.txt" "$folder/voice.wav" "$folder/voice48.wav" "$folder/speech.wav"
}
make_speech

# shellcheck disable=SC2317  # the runners are called through interleaved_medians_ms
# One run of ours, the benchmark named; prints its milliseconds and keeps
# its peak memory / decoded bytes in $work/memory-<benchmark>.
ours() {  # benchmark
    ORV_DECODE_BENCH_DIR="$folder" "$bench" --benchmark_filter="$1\$" --benchmark_format=json 2>/dev/null |
        python3 -c '
import json, sys
b = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"][0]
print(b["peak_rss_bytes"] / b["decoded_bytes"], file=open(sys.argv[1], "a"))
print(b["real_time"])' "$work/memory-$(echo "$1" | tr / _)"
}
# shellcheck disable=SC2317
ffmpeg_ms() {  # threads, file
    one_run_ms ffmpeg -nostdin -hide_banner -loglevel error -threads "$1" -i "$2" -f f32le -y /dev/null
}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores for us"
for entry in flac_speech:speech.flac mp3_speech:speech.mp3; do
    name=${entry%%:*}
    file="$folder/${entry#*:}"
    # shellcheck disable=SC2046  # the medians come one a line
    set -- $(interleaved_medians_ms 5 "ours BM_Decode/$name" "ours BM_DecodeOnWorkers/$name/1" \
        "ours BM_DecodeOnWorkers/$name/2" "ours BM_DecodeOnWorkers/$name/4" \
        "ffmpeg_ms 1 $file" "ffmpeg_ms 0 $file")
    # shellcheck disable=SC2046
    memory=$(median $(cat "$work/memory-BM_Decode_$name"))
    awk -v name="$name" -v ours="$1" -v w1="$2" -v w2="$3" -v w4="$4" -v one="$5" -v all="$6" \
        -v memory="$memory" 'BEGIN {
        printf "%-11s ours %7.1f ms (1 worker %7.1f, 2 %7.1f, 4 %7.1f)  ffmpeg -threads 1 %7.1f ms, -threads 0 %7.1f ms\n",
               name, ours, w1, w2, w4, one, all
        printf "%-11s time %.3f x ffmpeg on one thread (<= 0.35), %.3f x on all (< 1), %.0f ms (<= 1500), memory %.3f (<= 1.1)\n",
               name, ours / one, ours / all, ours, memory
        exit (ours <= 1500 && ours / one <= 0.35 && ours < all && memory <= 1.1) ? 0 : 1
    }' || status=1
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
