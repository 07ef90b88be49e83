#!/bin/sh
# The single-file edits of bench_editor_actions against one memcpy of the hour's samples
# (target <= 1.5 each); noise learned from ten seconds of stereo against
# `sox sel.wav -n noiseprof p.txt` (target <= 1.5); a 20,000-marker list written to disk
# against `cp` of the same list followed by `sync` (target <= 1.5). Prints every comparison
# and fails when one misses its target.
# Usage: editor_actions_vs_peers.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_editor_actions"
require_tools sox jq
fixture_folder "${2:-}" editor-actions
selection="$folder/sel.wav"
if [ ! -s "$selection" ]; then
    sox -n -r 48000 -c 2 -e floating-point -b 32 "$selection" synth 10 whitenoise vol 0.25
fi
make_work_folder

best_of() {  # benchmark name, [NAME=value...]
    name=$1
    shift
    benchmark_best_ms 3 "$@" "$bench" --benchmark_filter="^$name\$"
}

memcpy_ms=$(best_of BM_MemcpyOfTheHour)
for edit in Cut Crop Silence InsertSilence; do
    compare_ms "$edit of an hour of stereo" "$(best_of "BM_${edit}OfTheHour")" memcpy "$memcpy_ms" 1.5 ||
        peer_status=1
done

compare_to_peer "noise learned from 10 s of stereo" "$(best_of BM_LearnNoiseOfTenSeconds)" 1.5 \
    sox "$selection" -n noiseprof "$work/profile.txt"

list="$work/markers.txt"
ours_ms=$(best_of BM_SaveMarkerListOf20000 ORV_MARKER_BENCH_OUT="$list")
copy_and_sync() {
    cp "$list" "$work/copy.txt"
    sync
}
compare_to_peer "20,000-marker list written" "$ours_ms" 1.5 copy_and_sync
exit "$peer_status"
