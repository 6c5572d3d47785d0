# Timing helpers shared by the benchmark scripts (sourced, not run):
#
#     . "$(dirname "$0")/timing.sh"
#
# time_ns CMD...        runs CMD (its standard output thrown away) and prints
#                       how long it took in nanoseconds
# median N...           the median of the numbers
# seconds NS            nanoseconds as seconds with three decimals
# peak_kib FILE CMD...  runs CMD (standard output thrown away) and prints its
#                       peak memory (maximum resident set) in KiB; FILE holds
#                       /usr/bin/time's report

now_ns() { date +%s%N; }

time_ns() {
    local start end
    start=$(now_ns)
    "$@" >/dev/null
    end=$(now_ns)
    echo $((end - start))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }

peak_kib() {
    local report=$1
    shift
    /usr/bin/time -f %M -o "$report" "$@" >/dev/null
    tail -n 1 "$report"
}
