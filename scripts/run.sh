#!/bin/sh
# Opens Pagewright on the sample age that the build generates; lists the
# built programs when Pagewright or the sample generator is not built yet.
build=${1:-build}
bin="$build/bin"
sample="$build/sample"

if [ -x "$bin/make-sample-age" ]; then
    "$bin/make-sample-age" "$sample" >/dev/null || exit 1
fi
age=$(ls "$sample"/*.age 2>/dev/null | head -n 1)
if [ -x "$bin/Pagewright" ] && [ -n "$age" ]; then
    exec "$bin/Pagewright" "$age"
fi
echo "Built programs in $bin:"
ls "$bin"
