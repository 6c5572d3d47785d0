#!/bin/sh
# Fetches a corpus of Python code by other authors for measure.py:
#
#     sh fetch-corpus.sh [OUT]          (OUT defaults to build/decompiler-corpus)
#
# OUT/<package>/ receives every .py file of each package, in the package's
# own layout: Debian's python3-* packages (apt-get download, dpkg-deb -x; their
# modules, scripts and examples; many are still valid Python 2, and measure.py
# skips the ones that are not) and node-gyp 3.x (npm pack), whose gyp is a
# Python 2 program. OUT/downloads keeps
# the archives, so a second run fetches nothing; OUT/VERSIONS names what each
# folder came from. Nothing is written inside the source tree unless OUT
# points there.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/decompiler-corpus}

debian="docutils pygments configobj html5lib dateutil ply simplejson serial paramiko"
gyp_package=node-gyp@3.8.0

versions=
fail() {
    echo "fetch-corpus: $*" >&2
    [ -z "$versions" ] || rm -f "$versions"
    exit 1
}

for tool in apt-get dpkg-deb npm tar; do
    command -v "$tool" >/dev/null 2>&1 || fail "needs $tool, which is not on PATH"
done

mkdir -p "$out/downloads"
out=$(cd "$out" && pwd)
downloads=$out/downloads
log=$downloads/fetch.log
: >"$log"
versions=$out/VERSIONS.new
: >"$versions"

# Replaces OUT/NAME with the Python files of the folder FROM, keeping their
# layout below it.
install_sources() {
    name=$1
    from=$2
    [ -d "$from" ] || fail "$name: $from is missing from the unpacked archive"
    rm -rf "$out/$name"
    mkdir -p "$out/$name"
    (cd "$from" && find . -name '*.py' -type f) | while read -r file; do
        mkdir -p "$out/$name/$(dirname "$file")"
        cp "$from/$file" "$out/$name/$file"
    done
}

for name in $debian; do
    package=python3-$name
    deb=$(ls "$downloads/${package}_"*.deb 2>/dev/null | head -n 1 || true)
    if [ -z "$deb" ]; then
        if ! (cd "$downloads" && apt-get download "$package") >>"$log" 2>&1; then
            tail -n 3 "$log" >&2
            fail "apt-get download $package failed (is the Debian archive reachable? try apt-get update); see $log"
        fi
        deb=$(ls "$downloads/${package}_"*.deb 2>/dev/null | head -n 1 || true)
        [ -n "$deb" ] || fail "apt-get download $package left no .deb in $downloads"
    fi
    stage=$downloads/unpacked-$name
    rm -rf "$stage"
    dpkg-deb -x "$deb" "$stage" || fail "dpkg-deb cannot unpack $deb"
    install_sources "$name" "$stage"
    rm -rf "$stage"
    echo "$name $(basename "$deb")" >>"$versions"
done

tgz=$(ls "$downloads"/node-gyp-*.tgz 2>/dev/null | head -n 1 || true)
if [ -z "$tgz" ]; then
    if ! (cd "$downloads" && npm pack --silent "$gyp_package") >>"$log" 2>&1; then
        tail -n 3 "$log" >&2
        fail "npm pack $gyp_package failed (is the npm registry reachable?); see $log"
    fi
    tgz=$(ls "$downloads"/node-gyp-*.tgz 2>/dev/null | head -n 1 || true)
    [ -n "$tgz" ] || fail "npm pack $gyp_package left no archive in $downloads"
fi
stage=$downloads/unpacked-gyp
rm -rf "$stage"
mkdir -p "$stage"
tar -xzf "$tgz" -C "$stage" || fail "cannot unpack $tgz"
install_sources gyp "$stage/package"
rm -rf "$stage"
echo "gyp $(basename "$tgz")" >>"$versions"

mv "$versions" "$out/VERSIONS"
count=$(find "$out" -path "$downloads" -prune -o -name '*.py' -type f -print | wc -l)
echo "fetch-corpus: $count Python files in $out"
echo "measure them: python2.7 $here/measure.py DECOMPILE_PYC --corpus $out"
