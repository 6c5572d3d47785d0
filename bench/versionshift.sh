#!/usr/bin/env bash
# Times Versionshift converting a large page against cp of the same file.
#
#   bench/versionshift.sh [build folder]      (default: build)
#
# Environment: OBJECTS (default 200000), RUNS (default 5), BENCH_DIR (folder
# for the files, default a new folder under $TMPDIR or /tmp).
#
# Generates a Path of the Shell page of OBJECTS objects (about 100 MiB), then
# in one run takes turns converting it to MOUL with Versionshift (read, write
# in another version) and copying it with cp; prints the median time of each,
# the ratio Versionshift/cp (target: at most 4), and Versionshift's peak
# memory (maximum resident set) against the page's size (target: at most 3).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/timing.sh"
build=$(cd "${1:-$here/build}" && pwd)
versionshift=$build/bin/Versionshift
generator=$build/bin/make-bench-page
objects=${OBJECTS:-200000}
runs=${RUNS:-5}

for tool in "$versionshift" "$generator"; do
    [ -x "$tool" ] || { echo "$tool not found (build it first: make build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (Debian package time)" >&2; exit 1; }

work=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/versionshift-bench.XXXXXX")}
mkdir -p "$work"
cleanup() { rm -f "$work"/big.prp "$work"/big.prp.* "$work"/copy.prp "$work"/time.txt; [ -n "${BENCH_DIR:-}" ] || rmdir "$work"; }
trap cleanup EXIT

echo "Generating a page of $objects objects in $work"
"$generator" "$work/big.prp" "$objects" >/dev/null
size=$(stat -c %s "$work/big.prp")
cat "$work/big.prp" >/dev/null # into the page cache

convert_once() {
    rm -f "$work/big.prp.moul"
    time_ns "$versionshift" -tomoul "$work/big.prp"
}
copy_once() {
    rm -f "$work/copy.prp"
    time_ns cp "$work/big.prp" "$work/copy.prp"
}

convert_once >/dev/null
copy_once >/dev/null
vs=() cps=()
for _ in $(seq "$runs"); do
    vs+=("$(convert_once)")
    cps+=("$(copy_once)")
done
rm -f "$work/big.prp.moul"
peak=$(peak_kib "$work/time.txt" "$versionshift" -tomoul "$work/big.prp")

v=$(median "${vs[@]}")
c=$(median "${cps[@]}")
echo "Page: $objects objects, $(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }') MiB; median of $runs runs:"
echo "  Versionshift -tomoul: $(seconds "$v") s"
echo "  cp:                   $(seconds "$c") s"
awk -v a="$v" -v b="$c" 'BEGIN { printf "  ratio Versionshift/cp: %.2f (target <= 4)\n", a / b }'
awk -v k="$peak" -v s="$size" 'BEGIN {
    printf "  peak memory: %.1f MiB = %.2f x the page (target <= 3)\n", k / 1024, k * 1024 / s
}'
