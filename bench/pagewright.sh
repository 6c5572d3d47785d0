#!/usr/bin/env bash
# Times Pagewright opening a large page against Versionshift converting the
# same page, in one run.
#
#   bench/pagewright.sh [build folder]      (default: build)
#
# Environment: OBJECTS (default 200000), RUNS (default 5), BENCH_DIR (folder
# for the files, default a new folder under $TMPDIR or /tmp).
#
# Generates a Path of the Shell page of OBJECTS objects (about 110 MiB), then
# takes turns opening it in Pagewright's main window (offscreen, until the
# object browser holds every object and the event loop is idle; the whole
# process is timed, start-up and exit included) and converting it to MOUL
# with Versionshift. Prints the median
# wall time of each, the ratio Pagewright/Versionshift (target: at most 3)
# and Pagewright's peak memory.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/timing.sh"
build=$(cd "${1:-$here/build}" && pwd)
opener=$build/bin/pagewright-open
versionshift=$build/bin/Versionshift
generator=$build/bin/make-bench-page
objects=${OBJECTS:-200000}
runs=${RUNS:-5}

for tool in "$opener" "$versionshift" "$generator"; do
    [ -x "$tool" ] || { echo "$tool not found (build it first: make build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (Debian package time)" >&2; exit 1; }

work=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/pagewright-bench.XXXXXX")}
mkdir -p "$work/settings"
cleanup() {
    rm -rf "$work"/big.prp "$work"/big.prp.* "$work"/time.txt "$work/settings"
    [ -n "${BENCH_DIR:-}" ] || rmdir "$work"
}
trap cleanup EXIT
# Pagewright's window settings go to a folder of the run, not the user's.
export XDG_CONFIG_HOME=$work/settings QT_QPA_PLATFORM=offscreen

echo "Generating a page of $objects objects in $work"
"$generator" "$work/big.prp" "$objects" >/dev/null
size=$(stat -c %s "$work/big.prp")
cat "$work/big.prp" >/dev/null # into the page cache

open_once() { time_ns "$opener" "$work/big.prp" "$objects" 2>/dev/null; }
convert_once() {
    rm -f "$work/big.prp.moul"
    time_ns "$versionshift" -tomoul "$work/big.prp"
}

open_once >/dev/null
convert_once >/dev/null
ps=() vs=()
for _ in $(seq "$runs"); do
    ps+=("$(open_once)")
    vs+=("$(convert_once)")
done
peak=$(peak_kib "$work/time.txt" "$opener" "$work/big.prp" "$objects" 2>/dev/null)

p=$(median "${ps[@]}")
v=$(median "${vs[@]}")
echo "Page: $objects objects, $(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }') MiB; median of $runs runs:"
echo "  Pagewright open:      $(seconds "$p") s"
echo "  Versionshift -tomoul: $(seconds "$v") s"
awk -v a="$p" -v b="$v" 'BEGIN { printf "  ratio Pagewright/Versionshift: %.2f (target <= 3)\n", a / b }'
awk -v k="$peak" -v s="$size" 'BEGIN {
    printf "  Pagewright peak memory: %.1f MiB = %.2f x the page\n", k / 1024, k * 1024 / s
}'
