#!/bin/sh
# Writes and reads the journal of a one-hour 48 kHz stereo tab (bench_journal) and
# compares the first write with `cp -r` of the journal folder plus `sync`, and the read
# with `b3sum --num-threads 1` of its chunk files. Fails when the write takes more than
# 1.5 times the copy or the read more than 1.3 times the hashing.
# Usage: journal_vs_peers.sh <release build folder>
set -eu
# shellcheck source-path=SCRIPTDIR source=../lib/peer_timing.sh
. "$(dirname "$0")/../lib/peer_timing.sh"
require_tools b3sum jq
make_work_folder

ORV_JOURNAL_BENCH_DIR="$work" "$build_dir/bench/bench_journal" --benchmark_format=json >"$work/bench.json"
write_ms=$(jq '[.benchmarks[] | select(.name | startswith("BM_FirstJournalWrite")) | .real_time] | min' "$work/bench.json")
read_ms=$(jq '[.benchmarks[] | select(.name | startswith("BM_ReadJournal")) | .real_time] | min' "$work/bench.json")

copy_journal() {
    rm -rf "$work/copy"
    cp -r "$work/1.journal" "$work/copy"
    sync
}
copy_ms=$(best_run_ms copy_journal)
rm -rf "$work/copy"
b3sum --num-threads 1 --no-names "$work/1.journal/chunks/"* >/dev/null
hash_ms=$(best_of_ms 3 sh -c "b3sum --num-threads 1 --no-names '$work/1.journal/chunks/'*")

compare_ms "first journal write of an hour of stereo" "$write_ms" "cp -r + sync" "$copy_ms" 1.5 || peer_status=1
compare_ms "read_journal of an hour of stereo" "$read_ms" b3sum "$hash_ms" 1.3 || peer_status=1
exit "$peer_status"
