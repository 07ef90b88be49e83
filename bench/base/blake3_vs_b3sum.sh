#!/bin/sh
# Hashes one 256 MiB file with our BLAKE3 (bench_blake3_hash, file case) and with
# `b3sum --num-threads 1 --no-names`; fails when ours takes more than 1.3 times
# as long. Usage: blake3_vs_b3sum.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
require_tools b3sum

ours_ms() {  # file
    benchmark_best_ms 5 ORV_BLAKE3_FILE="$1" "$build_dir/bench/bench_blake3_hash" \
        --benchmark_filter=BM_Blake3File
}
compare_with_b3sum "blake3 256 MiB file" 268435456 1.3 ours_ms
