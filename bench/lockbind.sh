#!/usr/bin/env bash
# Times Lockbind against OpenSSL on one generated file.
#
#   bench/lockbind.sh [path/to/Lockbind]      (default: build/bin/Lockbind)
#
# Environment: SIZE_MIB (default 256), RUNS (default 3), BENCH_DIR (folder
# for the files, default a new folder under $TMPDIR or /tmp).
#
# Encrypts and then decrypts the file with `Lockbind aes` and, in the same
# run, with `openssl enc -aes-128-cbc`; prints the median time of each
# round trip and the ratio Lockbind/openssl (target: at most 1.0). Then
# prints Lockbind's peak memory (maximum resident set, from /usr/bin/time)
# for encrypting and decrypting the file in place (target: under 64 MiB for
# the default 256 MiB file, and not growing with it), and its XTEA
# throughput in MiB/s. Every result is compared with the original file.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/timing.sh"
lockbind=${1:-$here/build/bin/Lockbind}
size_mib=${SIZE_MIB:-256}
runs=${RUNS:-3}

if [ ! -x "$lockbind" ]; then
    echo "Lockbind not found at $lockbind (build it first: make build)" >&2
    exit 1
fi
command -v openssl >/dev/null || { echo "openssl is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (Debian package time)" >&2; exit 1; }

work=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/lockbind-bench.XXXXXX")}
mkdir -p "$work"
cleanup() { rm -f "$work"/data.bin "$work"/data.bin.out* "$work"/ossl.* "$work"/inplace.bin "$work"/time.txt; [ -n "${BENCH_DIR:-}" ] || rmdir "$work"; }
trap cleanup EXIT

echo "Generating $size_mib MiB of test data in $work"
openssl rand -out "$work/data.bin" $((size_mib * 1024 * 1024)) 2>/dev/null \
    || head -c $((size_mib * 1024 * 1024)) /dev/urandom >"$work/data.bin"
cat "$work/data.bin" >/dev/null # into the page cache

# A fixed benchmark key and IV for OpenSSL; Lockbind's AES kind has its own.
key=000102030405060708090a0b0c0d0e0f
iv=0f0e0d0c0b0a09080706050403020100

lockbind_round() { # $1 = kind
    rm -f "$work"/data.bin.out*
    local enc dec
    enc=$(time_ns "$lockbind" "$1" -noreplace -quiet "$work/data.bin")
    dec=$(time_ns "$lockbind" decrypt -noreplace -quiet "$work/data.bin.out")
    cmp -s "$work/data.bin" "$work/data.bin.out.out" || { echo "Lockbind $1 round trip differs" >&2; exit 1; }
    echo "$enc $dec"
}

openssl_round() {
    rm -f "$work"/ossl.*
    local enc dec
    enc=$(time_ns openssl enc -aes-128-cbc -K $key -iv $iv -in "$work/data.bin" -out "$work/ossl.enc")
    dec=$(time_ns openssl enc -d -aes-128-cbc -K $key -iv $iv -in "$work/ossl.enc" -out "$work/ossl.dec")
    cmp -s "$work/data.bin" "$work/ossl.dec" || { echo "openssl round trip differs" >&2; exit 1; }
    echo "$enc $dec"
}

# One warm-up round of each, then the counted rounds taken in turn, so that a
# change in the machine's speed touches both alike.
lockbind_round aes >/dev/null
openssl_round >/dev/null
lb_totals=() ossl_totals=() xtea_enc=() xtea_dec=()
for _ in $(seq "$runs"); do
    read -r e d <<<"$(lockbind_round aes)"
    lb_totals+=($((e + d)))
    read -r e d <<<"$(openssl_round)"
    ossl_totals+=($((e + d)))
done
lockbind_round xtea >/dev/null
for _ in $(seq "$runs"); do
    read -r e d <<<"$(lockbind_round xtea)"
    xtea_enc+=("$e")
    xtea_dec+=("$d")
done

# Peak memory of one in-place encryption and decryption, in KiB.
cp "$work/data.bin" "$work/inplace.bin"
enc_kib=$(peak_kib "$work/time.txt" "$lockbind" aes -quiet "$work/inplace.bin")
dec_kib=$(peak_kib "$work/time.txt" "$lockbind" decrypt -quiet "$work/inplace.bin")
cmp -s "$work/data.bin" "$work/inplace.bin" || { echo "Lockbind in-place round trip differs" >&2; exit 1; }

lb=$(median "${lb_totals[@]}")
ossl=$(median "${ossl_totals[@]}")
xe=$(median "${xtea_enc[@]}")
xd=$(median "${xtea_dec[@]}")

echo "Round trip (encrypt + decrypt) of $size_mib MiB, median of $runs runs:"
echo "  Lockbind aes:             $(seconds "$lb") s"
echo "  openssl enc -aes-128-cbc: $(seconds "$ossl") s"
awk -v a="$lb" -v b="$ossl" 'BEGIN { printf "  ratio Lockbind/openssl:   %.2f (target <= 1.0)\n", a / b }'
echo "Lockbind peak memory (maximum resident set) for $size_mib MiB in place:"
awk -v e="$enc_kib" -v d="$dec_kib" 'BEGIN {
    printf "  aes encrypt: %.1f MiB\n  decrypt:     %.1f MiB   (target < 64 MiB)\n", e / 1024, d / 1024
}'
echo "Lockbind xtea, median of $runs runs:"
awk -v mib="$size_mib" -v e="$xe" -v d="$xd" 'BEGIN {
    printf "  encrypt: %.1f MiB/s (%.3f s)\n", mib / (e / 1e9), e / 1e9
    printf "  decrypt: %.1f MiB/s (%.3f s)\n", mib / (d / 1e9), d / 1e9
}'
