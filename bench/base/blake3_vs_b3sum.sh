#!/bin/sh
# Hashes one 256 MiB file with our BLAKE3 (bench_blake3_hash, file case) and with
# `b3sum --num-threads 1 --no-names`; fails when ours takes more than 1.3 times
# as long. Usage: blake3_vs_b3sum.sh <release build folder>
set -eu
. "$(dirname "$0")/../lib/peer_timing.sh"
build_dir=${1:?release build folder}
bench="$build_dir/bench/bench_blake3_hash"
command -v b3sum >/dev/null || { echo "b3sum is missing"; exit 1; }

file=$(mktemp)
trap 'rm -f "$file"' EXIT
head -c 268435456 /dev/urandom >"$file"
peer_ms=$(b3sum_best_ms "$file")

ours_ms=$(ORV_BLAKE3_FILE="$file" "$bench" --benchmark_filter=BM_Blake3File \
    --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null |
    best_real_time_ms)

compare_ms "blake3 256 MiB file" "$ours_ms" b3sum "$peer_ms" 1.3
