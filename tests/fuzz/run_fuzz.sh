#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz for FUZZ_SECONDS each, FUZZ_JOBS at a
# time. Seeds (tests/fuzz/corpus/<name>) and past findings (tests/fuzz/regression/
# <name>) are read; new inputs go to build-fuzz/corpus/<name>, crashes to
# build-fuzz/artifacts/<name>-*, each run's output to build-fuzz/logs/<name>.log.
# A target may add options in tests/fuzz/<name>.options (e.g. -max_len=4096) and a
# dictionary in tests/fuzz/<name>.dict. FUZZ_TARGETS limits the run to some names.
# Prints one line per target (executions per second, executions, result) and fails
# when any target found something.
set -u
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-6}
# Generous: the build machine is shared; a hang still shows.
timeout=${FUZZ_TIMEOUT:-20}
bin=build-fuzz/tests/fuzz
mkdir -p build-fuzz/artifacts build-fuzz/logs build-fuzz/corpus

run_one() {
    local n=$1 f=$bin/fuzz_$1
    local args=(-max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$n-")
    [ -f "tests/fuzz/$n.dict" ] && args+=(-dict="tests/fuzz/$n.dict")
    [ -f "tests/fuzz/$n.options" ] && read -r -a extra < "tests/fuzz/$n.options" && args+=("${extra[@]}")
    mkdir -p "build-fuzz/corpus/$n"
    local dirs=("build-fuzz/corpus/$n" "tests/fuzz/corpus/$n")
    [ -d "tests/fuzz/regression/$n" ] && dirs+=("tests/fuzz/regression/$n")
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$f" "${args[@]}" "${dirs[@]}" > "build-fuzz/logs/$n.log" 2>&1
    local rc=$?
    local execs rate
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$n.log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build-fuzz/logs/$n.log" | tail -1)
    local result=ok
    [ $rc -ne 0 ] && result="FOUND (see build-fuzz/logs/$n.log)"
    printf '%-16s %8s exec/s %12s execs  %s\n' "$n" "${rate:-?}" "${execs:-?}" "$result"
    return $rc
}
export -f run_one
export seconds bin timeout

names=()
for f in "$bin"/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    n=$(basename "$f"); n=${n#fuzz_}
    if [ -n "${FUZZ_TARGETS:-}" ] && ! [[ " $FUZZ_TARGETS " == *" $n "* ]]; then continue; fi
    names+=("$n")
done
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
