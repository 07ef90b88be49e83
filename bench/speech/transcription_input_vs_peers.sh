#!/bin/sh
# Times what a transcription does around the recogniser and fails when a target is missed:
#   mono mix, 16 kHz conversion and silence gate of one hour of 48 kHz stereo
#     vs sox in.wav -c 1 out.wav rate -v 16000                          ratio <= 1.2
#   its extra peak memory vs the mono mix and its 16 kHz copy            at most +10 %
#   chunk cutting and refinement of six hours vs of one hour            ratio <= 6.5
# Usage: transcription_input_vs_peers.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_transcription_input"
require_tools sox jq

make_work_folder
sox -n -r 48000 -c 2 -e float -b 32 "$work/in.wav" synth 3600 whitenoise vol 0.2

input_json=$("$bench" --benchmark_filter=BM_SpeechInput --benchmark_format=json 2>/dev/null)
ours_ms=$(echo "$input_json" | best_real_time_ms)
compare_to_peer "speech input of one hour vs sox" "$ours_ms" 1.2 \
    sox "$work/in.wav" -c 1 "$work/out.wav" rate -v 16000

echo "$input_json" | jq -r '.benchmarks[0] | "\(.extra_peak_mb) \(.kept_mb)"' | awk '{
    printf "speech input extra peak memory: %.0f MB, mono mix and 16 kHz copy %.0f MB (target <= +10 %%)\n", $1, $2
    exit $1 <= $2 * 1.1 ? 0 : 1
}' || peer_status=1

hour_ms=$(benchmark_best_ms 5 "$bench" --benchmark_filter='BM_ChunksAndRefinement/1/')
six_ms=$(benchmark_best_ms 5 "$bench" --benchmark_filter='BM_ChunksAndRefinement/6/')
compare_ms "chunks and refinement, six hours vs one" "$six_ms" "one hour" "$hour_ms" 6.5 || peer_status=1
exit "$peer_status"
