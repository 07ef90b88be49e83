#!/bin/sh
# Writes and opens the session file of a one-hour 48 kHz stereo file document
# (bench_session_file) and packs and unpacks the same entries as a folder with
# Info-ZIP (zip -q -r -6, unzip -q). Reports MB/s of uncompressed sample bytes
# and our/peer ratios; fails when writing is not at least twice as fast as zip
# or opening not at least as fast as unzip.
# Usage: session_file_vs_zip.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_session_file"
require_tools zip unzip

make_work_folder

ORV_SESSION_BENCH_DIR="$work" "$bench" --benchmark_format=json >"$work/bench.json"
write_ms=$(jq '.benchmarks[] | select(.name | startswith("BM_WriteSessionFile")) | .real_time' "$work/bench.json")
open_ms=$(jq '.benchmarks[] | select(.name | startswith("BM_OpenSessionFile")) | .real_time' "$work/bench.json")
ours_size=$(stat -c %s "$work/hour.zsound")

# One run each: a second zip would add to its archive, a second unzip would ask
# before replacing what the first unpacked.
cd "$work/entries"
zip_ms=$(best_of_ms 1 zip -q -r -6 "$work/peer.zip" mimetype manifest.json document.json chunks)
peer_size=$(stat -c %s "$work/peer.zip")
mkdir "$work/unpacked"
unzip_ms=$(best_of_ms 1 unzip -q "$work/peer.zip" -d "$work/unpacked")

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
