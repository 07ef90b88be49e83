#!/bin/sh
# Ten minutes of 44.1 kHz stereo pasted into a 48 kHz mono file by bench_editor_pointer against
# `sox clip.wav -c 1 out.wav rate -v 48000` on the same samples (target <= 1.2), and the search
# for a missing medium through a 20,000-entry tree with 20 same-size 2 MiB candidates against
# `find T -size Nc -exec b3sum {} +` (target <= 1.5). Prints both comparisons and fails when one
# misses its target.
# Usage: editor_pointer_vs_peers.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_editor_pointer"
require_tools sox b3sum jq
fixture_folder "${2:-}" editor-pointer
raw="$folder/clip.raw"
clip="$folder/clip.wav"
if [ ! -s "$clip" ]; then
    sox -n -t f32 -r 44100 -c 2 "$raw" synth 600 sine 220 sine 330 vol 0.3
    sox -t f32 -r 44100 -c 2 "$raw" -e floating-point -b 32 "$clip"
fi
tree="$folder/tree"
make_work_folder

paste_ms=$(benchmark_best_ms 3 ORV_PASTE_BENCH_RAW="$raw" "$bench" --benchmark_filter='^BM_PasteTenMinutesOfOtherAudio$')
compare_to_peer "10 min of 44.1 kHz stereo pasted into 48 kHz mono" "$paste_ms" 1.2 \
    sox "$clip" -c 1 "$work/out.wav" rate -v 48000

search_ms=$(benchmark_best_ms 3 ORV_MEDIA_BENCH_TREE="$tree" "$bench" --benchmark_filter='^BM_FindMissingMediumInTree$')
compare_to_peer "a medium found among 20,000 entries" "$search_ms" 1.5 \
    find "$tree" -size "$((2 * 1024 * 1024))c" -exec b3sum {} +
exit "$peer_status"
