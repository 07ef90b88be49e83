# Shared by the comparison scripts in bench/ (sourced, not run), which all take
# the release build folder as their first argument.
# shellcheck disable=SC2034  # build_dir is read by the script that sources this
build_dir=${1:?release build folder}

# Ends the script when one of the named programs is missing.
require_tools() {  # program...
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
    done
}

# Makes a fresh folder, named in $work, that is removed when the script ends.
make_work_folder() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# Sets $folder to the folder that keeps a script's generated fixtures between
# runs (the given one, else orv-<name> in the temporary folder) and makes it.
fixture_folder() {  # given folder (may be empty), name
    folder=${1:-${TMPDIR:-/tmp}/orv-$2}
    mkdir -p "$folder"
}

# Runs a command the given number of times, its output dropped, and prints its
# best wall-clock time in nanoseconds.
best_run_ns() {  # runs, command...
    runs=$1
    shift
    best_ns=""
    run=0
    while [ "$run" -lt "$runs" ]; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        elapsed=$(( $(date +%s%N) - start ))
        if [ -z "$best_ns" ] || [ "$elapsed" -lt "$best_ns" ]; then best_ns=$elapsed; fi
        run=$((run + 1))
    done
    echo "$best_ns"
}

# The best of the given number of runs of a command, in milliseconds.
best_of_ms() {  # runs, command...
    best_run_ns "$@" | awk '{ printf "%.3f", $1 / 1e6 }'
}

# The best of three runs of a command, in milliseconds.
best_run_ms() {  # command...
    best_of_ms 3 "$@"
}

# The best of five runs of `b3sum --num-threads 1 --no-names` on a file, in
# milliseconds, after one run that warms the page cache.
b3sum_best_ms() {  # file
    b3sum --num-threads 1 --no-names "$1" >/dev/null
    best_of_ms 5 b3sum --num-threads 1 --no-names "$1"
}

# Hashes a fresh file of random bytes with b3sum (b3sum_best_ms), runs our side,
# a command given the file's path that prints our time in milliseconds, and
# prints the comparison; fails when ours / b3sum is above the target.
compare_with_b3sum() {  # label, bytes, target, our side
    make_work_folder
    head -c "$2" /dev/urandom >"$work/random"
    peer_ms=$(b3sum_best_ms "$work/random")
    compare_ms "$1" "$("$4" "$work/random")" b3sum "$peer_ms" "$3"
}

# Reads Google Benchmark's JSON on standard input and prints the best real time
# of its iteration runs, in milliseconds.
best_real_time_ms() {
    jq '[.benchmarks[] | select(.run_type == "iteration")
        | .real_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1000}[.time_unit])] | min'
}

# Runs one of our benchmark programs (after any NAME=value settings for its
# environment) the given number of times and prints its best real time, in
# milliseconds.
benchmark_best_ms() {  # repetitions, [NAME=value...] program, arguments...
    repetitions=$1
    shift
    env "$@" --benchmark_repetitions="$repetitions" --benchmark_format=json 2>/dev/null |
        best_real_time_ms
}

# Runs the given commands in turn, one run of each per round, so that a change
# in the machine's load falls on all of them alike; each command prints the
# milliseconds of its run. Prints the median of each command's runs, one a line
# in the order given.
interleaved_medians_ms() {  # rounds, command...
    rounds=$1
    shift
    times=$(mktemp)
    round=0
    while [ "$round" -lt "$rounds" ]; do
        index=0
        for command in "$@"; do
            echo "$index $($command)" >>"$times"
            index=$((index + 1))
        done
        round=$((round + 1))
    done
    index=0
    for command in "$@"; do
        awk -v index_="$index" '$1 == index_ { print $2 }' "$times" | sort -g |
            awk '{ v[NR] = $1 } END { printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
        index=$((index + 1))
    done
    rm -f "$times"
}

# The wall-clock milliseconds of one run of a command, its output dropped.
one_run_ms() {  # command...
    best_of_ms 1 "$@"
}

# Prints one comparison line and fails when ours / peer is above the target.
compare_ms() {  # label, our ms, peer name, peer ms, target
    awk -v label="$1" -v ours="$2" -v peer_name="$3" -v peer="$4" -v target="$5" 'BEGIN {
        # A benchmark that matched nothing gives no time: that is a failure, not a fast run.
        if (!(ours + 0 > 0) || !(peer + 0 > 0)) {
            printf "%s: no time measured (ours %s, %s %s)\n", label, ours, peer_name, peer
            exit 1
        }
        ratio = ours / peer
        printf "%s: ours %.1f ms, %s %.1f ms, ratio %.3f (target <= %s)\n", label, ours, peer_name, peer, ratio, target
        exit ratio <= target ? 0 : 1
    }'
}

# Times a peer command (best of three) against our time and prints the
# comparison; a missed target sets peer_status to 1, so that a script runs
# every comparison and then exits with "$peer_status".
peer_status=0
# shellcheck disable=SC2034  # peer_status is read by the script that sources this
compare_to_peer() {  # label, our ms, target, peer command...
    label=$1 ours=$2 target=$3
    shift 3
    compare_ms "$label" "$ours" peer "$(best_run_ms "$@")" "$target" || peer_status=1
}

# The median of the numbers given.
median() {  # number...
    printf '%s\n' "$@" | sort -g | awk '{ value[NR] = $1 } END {
        print NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# Runs our side and a peer's command in turn, the given number of times, so
# that both meet the same load on the machine, and sets $ours_ms and $peer_ms
# to the medians of their times. Our side is a command that prints its own
# time in milliseconds; the peer's command is timed whole, its output dropped.
interleaved_medians() {  # runs, our side, peer command...
    runs=$1 our_side=$2
    shift 2
    our_times="" peer_times=""
    run=0
    while [ "$run" -lt "$runs" ]; do
        our_times="$our_times $($our_side)"
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        peer_times="$peer_times $(( $(date +%s%N) - start ))"
        run=$((run + 1))
    done
    # shellcheck disable=SC2086  # the lists are split into their numbers
    ours_ms=$(median $our_times)
    # shellcheck disable=SC2086
    peer_ms=$(median $peer_times | awk '{ printf "%.3f", $1 / 1e6 }')
}

# Compares our side with a peer's command through interleaved_medians (five
# runs each) and prints the line of compare_ms; a missed target sets
# peer_status to 1.
compare_interleaved() {  # label, target, our side, peer name, peer command...
    label=$1 target=$2 our_side=$3 peer_name=$4
    shift 4
    interleaved_medians 5 "$our_side" "$@"
    compare_ms "$label" "$ours_ms" "$peer_name" "$peer_ms" "$target" || peer_status=1
}
