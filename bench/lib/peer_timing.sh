# Shared by the comparison scripts in bench/ (sourced, not run).

# Prints the best of five runs of `b3sum --num-threads 1 --no-names` on a file,
# in nanoseconds, after one run that warms the page cache.
b3sum_best_ns() {
    b3sum --num-threads 1 --no-names "$1" >/dev/null
    best_ns=""
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        b3sum --num-threads 1 --no-names "$1" >/dev/null
        elapsed=$(( $(date +%s%N) - start ))
        if [ -z "$best_ns" ] || [ "$elapsed" -lt "$best_ns" ]; then best_ns=$elapsed; fi
    done
    echo "$best_ns"
}
