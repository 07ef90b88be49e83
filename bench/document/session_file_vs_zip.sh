#!/bin/sh
# Writes and opens the session file of a one-hour 48 kHz stereo file document
# (bench_session_file) and packs and unpacks the same entries as a folder with
# Info-ZIP (zip -q -r -6, unzip -q). Reports MB/s of uncompressed sample bytes
# and our/peer ratios; fails when writing is not at least twice as fast as zip
# or opening not at least as fast as unzip.
# Usage: session_file_vs_zip.sh <release build folder>
set -eu
build_dir=${1:?release build folder}
bench="$build_dir/bench/bench_session_file"
command -v zip >/dev/null || { echo "zip is missing"; exit 1; }
command -v unzip >/dev/null || { echo "unzip is missing"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ORV_SESSION_BENCH_DIR="$work" "$bench" --benchmark_format=json >"$work/bench.json"
write_ms=$(jq '.benchmarks[] | select(.name | startswith("BM_WriteSessionFile")) | .real_time' "$work/bench.json")
open_ms=$(jq '.benchmarks[] | select(.name | startswith("BM_OpenSessionFile")) | .real_time' "$work/bench.json")
ours_size=$(stat -c %s "$work/hour.zsound")

cd "$work/entries"
start=$(date +%s%N)
zip -q -r -6 "$work/peer.zip" mimetype manifest.json document.json chunks
zip_ms=$(( ($(date +%s%N) - start) / 1000000 ))
peer_size=$(stat -c %s "$work/peer.zip")
mkdir "$work/unpacked"
start=$(date +%s%N)
unzip -q "$work/peer.zip" -d "$work/unpacked"
unzip_ms=$(( ($(date +%s%N) - start) / 1000000 ))

awk -v write="$write_ms" -v open="$open_ms" -v zip="$zip_ms" -v unzip="$unzip_ms" \
    -v ours_size="$ours_size" -v peer_size="$peer_size" 'BEGIN {
    mb = 1382400000 / 1e6
    printf "write: ours %.0f ms (%.0f MB/s), zip -6 %.0f ms (%.0f MB/s), ratio %.2f (target >= 2)\n",
           write, mb / (write / 1000), zip, mb / (zip / 1000), zip / write
    printf "open:  ours %.0f ms (%.0f MB/s), unzip %.0f ms (%.0f MB/s), ratio %.2f (target >= 1)\n",
           open, mb / (open / 1000), unzip, mb / (unzip / 1000), unzip / open
    printf "sizes: ours %d bytes, zip %d bytes\n", ours_size, peer_size
    exit (zip / write >= 2 && unzip / open >= 1) ? 0 : 1
}'
