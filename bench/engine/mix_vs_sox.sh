#!/bin/sh
# Makes 16 ten-minute 48 kHz stereo WAV files with sox and mixes them at
# per-file gains, decoding included, with bench_mixdown_bench and with sox:
# plainly against `sox -m -v G F ... -n`, and with a five-band equalizer on
# every track against sox running the same equalizer on each file in a child
# process of its own ("|sox F -p ..." inputs, which sox runs side by side).
# The runs are interleaved; prints the medians of ORV_PEER_ROUNDS rounds (5),
# each time ratio ours / sox and our peak memory, and fails when a ratio is
# above its target.
# Usage: mix_vs_sox.sh <release build folder> [fixture folder]
# shellcheck disable=SC2317  # the runners are called through interleaved_medians_ms
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_mixdown_bench"
require_tools sox jq
fixture_folder "${2:-}" mix-bench
make_work_folder
rounds=${ORV_PEER_ROUNDS:-5}
equalizer="bass 3 120 equalizer 300 1q -4 equalizer 1500 1q 2.5 equalizer 5000 1q -1.5 treble 2 8000"

gain_of() {  # track number
    awk -v i="$1" 'BEGIN { printf "%.3f", 0.2 + 0.05 * (i % 5) }'
}

files=""
gains=""
for i in $(seq 1 16); do
    file="$folder/track$i.wav"
    if [ ! -s "$file" ]; then
        sox -n -r 48000 -c 2 -b 16 "$file" synth 600 sine $((110 * i)) sine $((165 * i)) \
            vol 0.3
    fi
    files="$files $file"
    gains="$gains $(gain_of "$i")"
done

sox_plain() {
    set --
    for i in $(seq 1 16); do set -- "$@" -v "$(gain_of "$i")" "$folder/track$i.wav"; done
    one_run_ms sox -m "$@" -n
}

sox_equalized() {
    set --
    for i in $(seq 1 16); do
        set -- "$@" -v "$(gain_of "$i")" "|sox $folder/track$i.wav -p $equalizer"
    done
    one_run_ms sox -m "$@" -n
}

# One run of ours; keeps its JSON for the peak memory.
ours() {  # equalized: 0 or 1
    env ORV_MIX_BENCH_FILES="$files" ORV_MIX_BENCH_GAINS="$gains" "$bench" \
        --benchmark_filter="BM_MixFiles/equalized:$1" --benchmark_format=json 2>/dev/null \
        >"$work/ours$1.json"
    best_real_time_ms <"$work/ours$1.json"
}
ours_plain() { ours 0; }
ours_equalized() { ours 1; }

medians=$(interleaved_medians_ms "$rounds" ours_plain sox_plain ours_equalized sox_equalized)
# shellcheck disable=SC2086  # one median a word
set -- $medians
status=0
compare_ms "16 x 10 min, plain mix" "$1" "sox -m" "$2" 0.35 || status=1
compare_ms "16 x 10 min, five-band equalizer per track" "$3" "sox -m of sox children" "$4" 0.5 ||
    status=1
for variant in 0 1; do
    jq -r --arg v "$variant" '.benchmarks[0] |
        "peak memory (equalized \($v)): \(.peak_rss_mb | floor) MB"' "$work/ours$variant.json"
done
exit "$status"
