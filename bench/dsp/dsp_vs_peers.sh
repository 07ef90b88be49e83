#!/bin/sh
# Runs the pitch shifter, the filter bank, reverb, echo, chorus, flanger and phaser
# over one 10-minute 48 kHz stereo file, ours (BM_File of bench_dsp_processors)
# against rubberband and sox doing the same kind of work, and prints each ratio
# ours / theirs with its target (pitch <= 1.2, the others <= 1.0). Exits 1 when
# a ratio misses its target. Usage: dsp_vs_peers.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_dsp_processors"
require_tools sox rubberband jq

make_work_folder
wav="$work/input.wav"
sox -n -r 48000 -c 2 -b 32 -e floating-point "$wav" synth 600 pinknoise vol 0.3
sox "$wav" -t f32 "$work/input.f32"

ours_ms() {  # setting
    benchmark_best_ms 3 ORV_DSP_PEER_FILE="$work/input.f32" "$bench" \
        --benchmark_filter="^BM_File/$1/"
}

compare_to_peer "pitch +7" "$(ours_ms pitch_shift/heavy)" 1.2 \
    rubberband -q --realtime -p 7 "$wav" "$work/pitched.wav"
compare_to_peer "filter bank" "$(ours_ms equalizer/heavy)" 1.0 sox "$wav" -n highpass 80 bass 6 120 \
    equalizer 300 1q -4 equalizer 1500 1q 5 equalizer 5000 1q -3 treble 4 8000 lowpass 16000
compare_to_peer "reverb" "$(ours_ms reverb/default)" 1.0 sox "$wav" -n reverb 60 40 100 100 20
compare_to_peer "echo" "$(ours_ms echo/default)" 1.0 sox "$wav" -n echo 0.8 0.65 350 0.4
compare_to_peer "chorus" "$(ours_ms chorus/default)" 1.0 sox "$wav" -n chorus 0.6 0.9 20 0.5 0.8 2 -s \
    23 0.5 0.8 2 -s 26 0.5 0.8 2 -s
compare_to_peer "flanger" "$(ours_ms flanger/default)" 1.0 sox "$wav" -n flanger 1 2 50 70 0.3 sine 25 lin
compare_to_peer "phaser" "$(ours_ms phaser/default)" 1.0 sox "$wav" -n phaser 0.9 0.9 3 0.5 0.5 -s
exit "$peer_status"
