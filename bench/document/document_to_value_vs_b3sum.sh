#!/bin/sh
# Stores ten minutes of stereo at 48 kHz with document_to_value
# (bench_document_value_bench) and hashes the same number of bytes with
# `b3sum --num-threads 1 --no-names`; fails when ours takes more than twice as
# long. Usage: document_to_value_vs_b3sum.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
require_tools b3sum

ours_ms() {  # file, unused: the benchmark makes its own ten minutes of samples
    benchmark_best_ms 5 "$build_dir/bench/bench_document_value_bench"
}
compare_with_b3sum "document_to_value of 10 min stereo" 230400000 2 ours_ms
