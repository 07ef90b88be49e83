# Shared by the comparison scripts in bench/ (sourced, not run).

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

# The best of three runs of a command, in milliseconds.
best_run_ms() {  # command...
    best_run_ns 3 "$@" | awk '{ printf "%.3f", $1 / 1e6 }'
}

# The best of five runs of `b3sum --num-threads 1 --no-names` on a file, in
# milliseconds, after one run that warms the page cache.
b3sum_best_ms() {  # file
    b3sum --num-threads 1 --no-names "$1" >/dev/null
    best_run_ns 5 b3sum --num-threads 1 --no-names "$1" | awk '{ printf "%.3f", $1 / 1e6 }'
}

# Reads Google Benchmark's JSON on standard input and prints the best real time
# of its iteration runs, in milliseconds.
best_real_time_ms() {
    jq '[.benchmarks[] | select(.run_type == "iteration")
        | .real_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1000}[.time_unit])] | min'
}

# Prints one comparison line and fails when ours / peer is above the target.
compare_ms() {  # label, our ms, peer name, peer ms, target
    awk -v label="$1" -v ours="$2" -v peer_name="$3" -v peer="$4" -v target="$5" 'BEGIN {
        ratio = ours / peer
        printf "%s: ours %.1f ms, %s %.1f ms, ratio %.3f (target <= %s)\n", label, ours, peer_name, peer, ratio, target
        exit ratio <= target ? 0 : 1
    }'
}
