#!/bin/sh
# Runs one libFuzzer target for $FUZZ_SECONDS seconds (10 unless set):
#
#     run-fuzzer.sh PROGRAM READER WORK SEEDS REGRESSIONS
#
# It starts from the grown corpus (WORK/corpus/READER, or
# $FUZZ_CORPUS/READER), the seeds and the kept reproducers, and adds what it
# finds new to the grown corpus only. A crash, leak, timeout or huge
# allocation is written to WORK/findings/READER/ and fails the run. The log
# is WORK/logs/READER.log; its last line of figures is printed and kept in
# WORK/logs/summary-READER.txt.
set -u
program=$1 reader=$2 work=$3 seeds=$4 regressions=$5
seconds=${FUZZ_SECONDS:-10}
corpus=${FUZZ_CORPUS:-$work/corpus}/$reader
findings=$work/findings/$reader
log=$work/logs/$reader.log
mkdir -p "$corpus" "$findings" "$work/logs"
[ -d "$regressions" ] || regressions=

# -timeout=60: a state descriptor may ask for a million default elements,
# which takes seconds under the sanitizers on a busy machine; a hang still
# shows. -close_fd_mask=3: the readers' own messages to standard output and error
# would slow the run; libFuzzer and the sanitizers still report.
"$program" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$seeds" $regressions >"$log" 2>&1
status=$?

# The last status line: "#N ... cov: C ft: F corp: ... exec/s: E ...".
figures=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
runs=$(grep -E '^stat::number_of_executed_units' "$log" | tail -n 1 | awk '{print $2}')
echo "$reader: ${runs:-?} executions in ${seconds}s; ${figures:-no figures}" |
    tee "$work/logs/summary-$reader.txt"
if [ $status -ne 0 ]; then
    echo "$reader: FINDING (exit $status); inputs kept in $findings:"
    ls "$findings"
    tail -n 60 "$log"
    exit 1
fi
exit 0
