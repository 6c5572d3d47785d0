#!/usr/bin/env bash
# Times Textdump and SearchTool on a large page against cat and grep.
#
#   bench/pagetools.sh [build folder]      (default: build)
#
# Environment: OBJECTS (default 200000), RUNS (default 5), BENCH_DIR (folder
# for the files, default a new folder under $TMPDIR or /tmp).
#
# Generates the page of the Versionshift benchmark, then in one run takes
# turns timing Textdump writing its PRC text, SearchTool finding a pattern
# that occurs once, and `cat` of Textdump's PRC output through `grep -c` for
# the same pattern; prints the medians and the ratios (target: SearchTool at
# most 2 times grep).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/timing.sh"
build=$(cd "${1:-$here/build}" && pwd)
textdump=$build/bin/Textdump
searchtool=$build/bin/SearchTool
generator=$build/bin/make-bench-page
objects=${OBJECTS:-200000}
runs=${RUNS:-5}

for tool in "$textdump" "$searchtool" "$generator"; do
    [ -x "$tool" ] || { echo "$tool not found (build it first: make build)" >&2; exit 1; }
done

work=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/pagetools-bench.XXXXXX")}
mkdir -p "$work"
cleanup() { rm -rf "$work"/big.prp "$work"/"Benchmark Age_PRC"; [ -n "${BENCH_DIR:-}" ] || rmdir "$work"; }
trap cleanup EXIT

echo "Generating a page of $objects objects in $work"
"$generator" "$work/big.prp" "$objects" >/dev/null
cat "$work/big.prp" >/dev/null
prc="$work/Benchmark Age_PRC/big.prc"
pattern="Object $(printf '%06d' $((objects / 2))) needle"

(cd "$work" && "$textdump" big.prp >/dev/null)
matches=$(cat "$prc" | grep -c "$pattern" || true)
found=$(cd "$work" && "$searchtool" "$pattern" big.prp | wc -l)
[ "$matches" = 1 ] && [ "$found" = 1 ] || { echo "pattern found $matches/$found times, expected once" >&2; exit 1; }

td=() st=() gr=()
for _ in $(seq "$runs"); do
    td+=("$(cd "$work" && time_ns "$textdump" big.prp)")
    st+=("$(cd "$work" && time_ns "$searchtool" "$pattern" big.prp)")
    gr+=("$(time_ns sh -c 'cat "$1" | grep -c "$2"' sh "$prc" "$pattern")")
done
t=$(median "${td[@]}")
s=$(median "${st[@]}")
g=$(median "${gr[@]}")
size=$(stat -c %s "$prc")
echo "PRC text: $(awk -v s="$size" 'BEGIN { printf "%.1f", s / 1048576 }') MiB; median of $runs runs:"
echo "  Textdump:             $(seconds "$t") s"
echo "  SearchTool:           $(seconds "$s") s"
echo "  cat | grep -c:        $(seconds "$g") s"
awk -v a="$t" -v b="$g" 'BEGIN { printf "  ratio Textdump/grep:   %.2f\n", a / b }'
awk -v a="$s" -v b="$g" 'BEGIN { printf "  ratio SearchTool/grep: %.2f (target <= 2)\n", a / b }'
