#!/bin/sh
# Times the runner on a generated project of N rebar pieces: the load alone
# and the whole cutting-list run, each with its peak memory and instructions.
#   bench/hostsim/measure.sh <build-folder> <pieces> [work-folder]
set -e
build=$(cd "$1" && pwd)
n=$2
work=${3:-/tmp/hostsim-scale}
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/make_rebar_project.py" "$n" "$work/p$n"
export REBARION_UPDATE_HOST=127.0.0.1:1
run() {
    perf stat -x, -e instructions -o "$work/perf-$1-$n.txt" \
        /usr/bin/time -f "%e s %M KB" -o "$work/time-$1-$n.txt" \
        "$build/bin/hostsim_run" --plugin "$build/bin/Rebarion_AC24.so" \
        --project "$work/p$n/project.json" --scenario "$work/p$n/$2" \
        --out "$work/out-$1-$n" >"$work/run-$1-$n.txt" 2>/dev/null || {
        echo "run $1 failed: see $work/run-$1-$n.txt"; exit 1; }
    ins=$(grep instructions "$work/perf-$1-$n.txt" | cut -d, -f1)
    echo "$n pieces, $1: $(cat "$work/time-$1-$n.txt"), $ins instructions"
}
run load load.txt
run cutlist scenario.txt
