#!/bin/sh
# Runs bench_session_bench and checks its three ratio targets: clone with clips
# ≤ 1.5 × without, validation at every limit ≤ 15 × a tenth, fingerprint of 1 GiB
# ≤ 1.5 × 2 MiB. Usage: ratios.sh <release build folder>
set -eu
build_dir=${1:?release build folder}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
"$build_dir/bench/bench_session_bench" --benchmark_repetitions=5 --benchmark_format=json \
    2>/dev/null >"$results"

best() {
    jq --arg name "$1" '[.benchmarks[] | select(.run_type == "iteration" and .run_name == $name)
        | .real_time] | min' "$results"
}

status=0
check() {
    awk -v name="$1" -v a="$(best "$2")" -v b="$(best "$3")" -v target="$4" 'BEGIN {
        ratio = a / b
        printf "%s: %.3f against %.3f, ratio %.3f (target <= %s)\n", name, a, b, ratio, target
        exit ratio <= target ? 0 : 1
    }' || status=1
}
check "clone of 512 tracks" Clone_WithClips Clone_WithoutClips 1.5
check "validate at every limit" Validate_Full Validate_Tenth 15
check "fingerprint of 1 GiB" Fingerprint_1GiB Fingerprint_2MiB 1.5
awk -v a="$(best Validate_Full)" -v b="$(best Validate_TenthCold)" 'BEGIN {
    printf "for comparison, validate at every limit against a tenth with cold caches: ratio %.3f\n", a / b
}'
exit $status
