#!/bin/sh
# Model files against their peers, on one 1 GiB file of random bytes:
# - verifying it (bench_model_files, BM_VerifyModelFile) against `sha256sum`;
# - downloading it from the loopback HTTPS server through the download job (BM_DownloadModel)
#   against `curl --cacert … -o` then `sha256sum` from the same server (BM_CurlDownloadPeer);
# each ratio must be at most 1.0; and the download's peak resident size must stay within
# 4 MiB of a 1 MiB download's.
# Usage: model_files_vs_peers.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
require_tools sha256sum curl jq
bench="$build_dir/bench/bench_model_files"

fixture_folder "${2:-}" model-files
large="$folder/model-1g.bin"
small="$folder/model-1m.bin"
[ -s "$large" ] || head -c 1073741824 /dev/urandom >"$large"
[ -s "$small" ] || head -c 1048576 /dev/urandom >"$small"

sha256sum "$large" >/dev/null
compare_to_peer "verify 1 GiB vs sha256sum" \
    "$(benchmark_best_ms 1 ORV_MODEL_FILE="$large" "$bench" --benchmark_filter=BM_VerifyModelFile)" \
    1.0 sha256sum "$large"

downloads=$(ORV_MODEL_FILE="$large" "$bench" --benchmark_filter='BM_DownloadModel|BM_CurlDownloadPeer' \
    --benchmark_format=json 2>/dev/null)
ours=$(echo "$downloads" | jq '[.benchmarks[] | select(.name | startswith("BM_DownloadModel")) | .real_time] | min')
peer=$(echo "$downloads" | jq '[.benchmarks[] | select(.name | startswith("BM_CurlDownloadPeer")) | .real_time] | min')
compare_ms "download 1 GiB vs curl and sha256sum" "$ours" "curl+sha256sum" "$peer" 1.0 || peer_status=1

rss_of() {  # file
    ORV_MODEL_FILE="$1" "$bench" --benchmark_filter=BM_DownloadModel --benchmark_format=json 2>/dev/null |
        jq '[.benchmarks[] | .peak_rss_kib] | max'
}
large_rss=$(rss_of "$large")
small_rss=$(rss_of "$small")
awk -v large="$large_rss" -v small="$small_rss" 'BEGIN {
    growth = large - small
    printf "download peak RSS: 1 GiB %d KiB, 1 MiB %d KiB, growth %d KiB (target <= 4096)\n", large, small, growth
    exit growth <= 4096 ? 0 : 1
}' || peer_status=1
exit "$peer_status"
