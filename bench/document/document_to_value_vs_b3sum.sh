#!/bin/sh
# Stores ten minutes of stereo at 48 kHz with document_to_value
# (bench_document_value_bench) and hashes the same number of bytes with
# `b3sum --num-threads 1 --no-names`; fails when ours takes more than twice as
# long. Usage: document_to_value_vs_b3sum.sh <release build folder>
set -eu
. "$(dirname "$0")/../lib/peer_timing.sh"
build_dir=${1:?release build folder}
bench="$build_dir/bench/bench_document_value_bench"
command -v b3sum >/dev/null || { echo "b3sum is missing"; exit 1; }

file=$(mktemp)
trap 'rm -f "$file"' EXIT
head -c 230400000 /dev/urandom >"$file"
peer_ms=$(b3sum_best_ms "$file")

ours_ms=$("$bench" --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null |
    best_real_time_ms)

compare_ms "document_to_value of 10 min stereo" "$ours_ms" b3sum "$peer_ms" 2
