#!/bin/sh
# Makes a 4000 x 2500 JPEG with ffmpeg and makes it into a thumbnail
# (bench_learn's BM_ThumbnailOfALargeJpeg), timed in turn with ffmpeg's area
# scaling to 480 x 300 BGRA, five rounds: prints the medians and their ratio
# (target <= 1.5). Fails when the target is missed.
# Usage: learn_vs_ffmpeg.sh <release build folder> [fixture folder]
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
bench="$build_dir/bench/bench_learn"
require_tools ffmpeg jq
fixture_folder "${2:-}" learn-bench
file="$folder/picture-4000x2500.jpg"
[ -s "$file" ] || ffmpeg -nostdin -y -hide_banner -loglevel error -f lavfi -i "testsrc2=size=4000x2500" \
    -frames:v 1 -q:v 3 "$file"

our_thumbnail_ms() {
    benchmark_best_ms 1 ORV_LEARN_BENCH_JPEG="$file" "$bench" --benchmark_filter=BM_ThumbnailOfALargeJpeg
}
compare_interleaved "a 4000 x 2500 JPEG made into a thumbnail" 1.5 our_thumbnail_ms ffmpeg \
    ffmpeg -nostdin -hide_banner -loglevel error -i "$file" -vf scale=480:300:flags=area -pix_fmt bgra \
    -f rawvideo -y /dev/null
exit "$peer_status"
