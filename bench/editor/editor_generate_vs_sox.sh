#!/bin/sh
# Times the generator's ten minutes of 48 kHz stereo against sox making the same into
# nothing, and fails when ours takes longer than sox (ratio <= 1.0):
#   sine 1000 Hz, white, pink and brown noise.
# Usage: editor_generate_vs_sox.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_editor_generate"
require_tools sox jq

ours_ms() {  # benchmark filter
    benchmark_best_ms 3 "$bench" --benchmark_filter="$1"
}

for pair in "0 sine 1000" "1 whitenoise" "2 pinknoise" "3 brownnoise"; do
    # shellcheck disable=SC2086  # the pair splits into the sound's number and sox's synth words
    set -- $pair
    sound=$1
    shift
    compare_to_peer "$* vs sox synth" "$(ours_ms "BM_Generate/sound:$sound/real_time\$")" 1.0 \
        sox -n -r 48000 -c 2 -e floating-point -b 32 -t raw /dev/null synth 600 "$@"
done
exit "$peer_status"
