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
best_ns=$(b3sum_best_ns "$file")

ours_ms=$(ORV_BLAKE3_FILE="$file" "$bench" --benchmark_filter=BM_Blake3File \
    --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null |
    jq '[.benchmarks[] | select(.run_type == "iteration") | .real_time] | min')

awk -v ours="$ours_ms" -v peer_ns="$best_ns" 'BEGIN {
    peer = peer_ns / 1e6; ratio = ours / peer
    printf "blake3 256 MiB file: ours %.1f ms, b3sum %.1f ms, ratio %.3f (target <= 1.3)\n", ours, peer, ratio
    exit ratio <= 1.3 ? 0 : 1
}'
