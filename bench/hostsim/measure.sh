#!/bin/sh
# Times the runner on a generated project of N rebar pieces: the load alone
# (read, check, load, write model.json) and the whole cutting-list run, each
# with its peak memory. With INSTRUCTIONS=1 each run goes through callgrind
# instead and its instruction count is printed (slow: about 100 times).
#   bench/hostsim/measure.sh <build-folder> <pieces> [work-folder]
set -e
build=$(cd "$1" && pwd)
n=$2
work=${3:-/tmp/hostsim-scale}
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/make_rebar_project.py" "$n" "$work/p$n"
export REBARION_UPDATE_HOST=127.0.0.1:1
run() {
    set -- "$1" "$2" "$build/bin/hostsim_run" --plugin "$build/bin/Rebarion_AC24.so" \
        --project "$work/p$n/project.json" --scenario "$work/p$n/$2" --out "$work/out-$1-$n"
    if [ "${INSTRUCTIONS:-0}" = 1 ]; then
        name=$1
        shift 2
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind-$name-$n.out" "$@" \
            >"$work/run-$name-$n.txt" 2>"$work/valgrind-$name-$n.txt" || {
            echo "run $name failed: see $work/run-$name-$n.txt"; exit 1; }
        echo "$n pieces, $name: $(grep '^totals:' "$work/callgrind-$name-$n.out" | cut -d' ' -f2) instructions"
        return
    fi
    name=$1
    shift 2
    /usr/bin/time -f "%e s (cpu %U s user %S s sys), peak %M KB" -o "$work/time-$name-$n.txt" \
        "$@" >"$work/run-$name-$n.txt" 2>/dev/null || {
        echo "run $name failed: see $work/run-$name-$n.txt"; exit 1; }
    echo "$n pieces, $name: $(cat "$work/time-$name-$n.txt")"
}
run load load.txt
run cutlist scenario.txt
