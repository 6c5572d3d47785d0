#!/bin/sh
# Times SumTool creating the sum file of 1 GiB of game-like files (200 files:
# pages, sounds, scripts, fonts, ages) against md5sum over the same files, and
# prints both times and their ratio.
#
#   bench/sumtool.sh [build folder] [work folder]
#
# The files are generated once (deterministic sizes, random content) and kept
# in the work folder; every round reads them from the page cache.
set -eu
build=${1:-build}
work=${2:-$build/bench-sums}
tool=$(cd "$(dirname "$build/bin/SumTool")" && pwd)/SumTool
rounds=${ROUNDS:-5}
[ -x "$tool" ] || { echo "SumTool is not built in $build" >&2; exit 1; }

mkdir -p "$work"
cd "$work"
if [ ! -f .complete ]; then
    rm -rf dat sfx Python SDL
    mkdir -p dat sfx Python SDL
    # 200 sizes from a fixed sequence, scaled so that they add up to 1 GiB.
    awk 'BEGIN {
        total = 1073741824; n = 200; x = 12345; sum = 0
        split("prp prp prp prp ogg ogg age fni sdl pak", kinds, " ")
        for (i = 1; i <= n; i++) { x = (x * 1103515245 + 12345) % 2147483648; w[i] = 1 + (x % 1000) * (x % 7 + 1); sum += w[i] }
        left = total
        for (i = 1; i <= n; i++) {
            size = (i == n) ? left : int(total * w[i] / sum); left -= size
            kind = kinds[(i % 10) + 1]
            folder = (kind == "ogg") ? "sfx" : (kind == "pak") ? "Python" : (kind == "sdl") ? "SDL" : "dat"
            printf "%s/Age%03d_District_Page%03d.%s %d\n", folder, i % 17, i, kind, size
        }
    }' > files.txt
    while read -r name size; do
        head -c "$size" /dev/urandom > "$name"
    done < files.txt
    touch .complete
fi

args=""
list=""
while read -r name size; do
    args="$args -i $name"
    list="$list $name"
done < files.txt
cat $list > /dev/null # warm the page cache

now() { date +%s.%N; }
sumtimes=""
md5times=""
i=0
while [ "$i" -lt "$rounds" ]; do
    start=$(now)
    # shellcheck disable=SC2086
    "$tool" -c $args bench.sum > /dev/null
    mid=$(now)
    # shellcheck disable=SC2086
    md5sum $list > /dev/null
    end=$(now)
    sumtimes="$sumtimes $(awk "BEGIN { print $mid - $start }")"
    md5times="$md5times $(awk "BEGIN { print $end - $mid }")"
    i=$((i + 1))
done

median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
s=$(median "$sumtimes")
m=$(median "$md5times")
printf 'files:   200, 1 GiB (%s)\n' "$work"
printf 'SumTool: %.3f s (median of %d)\n' "$s" "$rounds"
printf 'md5sum:  %.3f s (median of %d)\n' "$m" "$rounds"
printf 'ratio:   %.3f (target: at most 1.2)\n' "$(awk "BEGIN { print $s / $m }")"
