#!/bin/sh
# Compares our FLAC, Opus and MP3 encoding of one 10-minute 44.1 kHz 16-bit
# stereo file (tones and pink noise, the channels differing) with the peers:
# flac with fixed predictors (-2) at our block size, opusenc at 96 kbps and
# ffmpeg's libmp3lame at 192 kbps. Our FLAC encoder is then timed in turn with
# flac, five runs each (the medians compared): on one worker against flac's
# own fixed-predictor level (-2), on all of them against its default level
# (-5); and on one worker against flac -2 on ten minutes of speech (espeak-ng's
# voice, stereo), with the load before and after. For one worker on a quiet
# core run it under `taskset -c N`.
# Usage: flac_vs_peers.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_flac_bench"
make_work_folder

sox -R -n -r 44100 -b 16 -c 2 "$work/in.wav" synth 600 sine 220 sine 330 \
    synth 600 pinknoise pinknoise mix vol 0.5

# One timed run of each peer.
flac_ms=$(best_of_ms 1 flac -2 -b 4096 --no-padding --no-seektable -f -o "$work/peer.flac" "$work/in.wav")
flac_size=$(stat -c %s "$work/peer.flac")
opus_ms=$(best_of_ms 1 opusenc --quiet --bitrate 96 "$work/in.wav" "$work/peer.opus")
mp3_ms=$(best_of_ms 1 ffmpeg -nostdin -y -i "$work/in.wav" -c:a libmp3lame -b:a 192k "$work/peer.mp3")
# Our MP3 export asks LAME for algorithm quality 2; ffmpeg's default is LAME's own.
mp3_q2_ms=$(best_of_ms 1 ffmpeg -nostdin -y -i "$work/in.wav" -c:a libmp3lame -b:a 192k -compression_level 2 \
    "$work/peer-q2.mp3")

ORV_BENCH_WAV="$work/in.wav" "$bench" --benchmark_format=json >"$work/ours.json"

# shellcheck disable=SC2317  # the runners are called through compare_interleaved
our_flac_ms() {  # benchmark, WAV file
    ORV_BENCH_WAV="$2" "$bench" --benchmark_filter="^$1/" --benchmark_format=json 2>/dev/null |
        best_real_time_ms
}
# shellcheck disable=SC2317
our_flac_one_worker_ms() { our_flac_ms BM_FlacOneWorker "$1"; }
# shellcheck disable=SC2317
our_flac_all_workers_ms() { our_flac_ms BM_FlacAllWorkers "$1"; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
compare_interleaved "FLAC, 1 worker, against flac -2" 1.0 "our_flac_one_worker_ms $work/in.wav" flac \
    flac -2 -b 4096 --no-padding --no-seektable -f -o "$work/peer.flac" "$work/in.wav"
compare_interleaved "FLAC, all workers, against flac -5" 0.3 "our_flac_all_workers_ms $work/in.wav" flac \
    flac -5 -f -o "$work/peer.flac" "$work/in.wav"

require_tools espeak-ng soxi
python3 -c '
import random
random.seed(1)
words = ("the quick brown fox jumps over a lazy dog while seven sailors sing about distant "
         "harbours and quiet evenings by the river").split()
print(" ".join(random.choice(words) for _ in range(1200)))' >"$work/speech.txt"
espeak-ng -f "$work/speech.txt" -w "$work/voice.wav"
sox "$work/voice.wav" -r 44100 -c 2 -b 16 "$work/voice44.wav" remix 1 1v0.8 2>/dev/null
repeats=$(python3 -c "import math; print(math.ceil(600 / $(soxi -D "$work/voice44.wav")) - 1)")
sox "$work/voice44.wav" "$work/speech.wav" repeat "$repeats" trim 0 600
compare_interleaved "FLAC speech, 1 worker, against flac -2" 1.0 "our_flac_one_worker_ms $work/speech.wav" flac \
    flac -2 -b 4096 --no-padding --no-seektable -f -o "$work/peer.flac" "$work/speech.wav"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work/ours.json" "$flac_ms" "$flac_size" "$opus_ms" "$mp3_ms" "$mp3_q2_ms" <<'PY'
import json, sys
runs = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
flac_ms, flac_size, opus_ms, mp3_ms, mp3_q2_ms = map(float, sys.argv[2:7])
flac_time, opus_time, mp3_time, mp3_q2_time = (
    ms / 1000.0 for ms in (flac_ms, opus_ms, mp3_ms, mp3_q2_ms))
def seconds(name):
    return runs[name]["real_time"] / 1000.0
size = runs["BM_FlacOneWorker"]["bytes"]
rows = [
    ("FLAC size ratio", size / flac_size, 1.03),
    ("FLAC time ratio, 1 worker", seconds("BM_FlacOneWorker") / flac_time, 2.0),
    ("FLAC time ratio, 4 workers", seconds("BM_FlacFourWorkers") / flac_time, 1.0),
    ("FLAC time ratio, all workers", seconds("BM_FlacAllWorkers") / flac_time, 1.0),
    ("Opus 96 time ratio", seconds("BM_Opus96") / opus_time, 1.2),
    ("MP3 192 time ratio", seconds("BM_Mp3192") / mp3_time, 1.2),
    ("MP3 192 time ratio, ffmpeg at quality 2", seconds("BM_Mp3192") / mp3_q2_time, 1.2),
]
for name, value, target in rows:
    print(f"{name}: {value:.3f} (target <= {target}){'' if value <= target else '  OVER'}")
PY
exit "$peer_status"
