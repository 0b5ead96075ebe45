#!/bin/sh
# Runs quolix_fuzz from <build-dir> for <seconds>, from a corpus seeded with
# the golden requests. Fails on a crash, a hang (one input longer than the
# timeout) or a leak.
# Build first: cmake -S . -B <build-dir> -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
#   -DCMAKE_C_COMPILER=clang -DREBARION_FUZZ=ON -DREBARION_SANITIZE=ON
#   cmake --build <build-dir> --target quolix_fuzz
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 <build-dir> <seconds>" >&2
    exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
fuzzer="$build/bin/quolix_fuzz"
[ -x "$fuzzer" ] || { echo "no $fuzzer; build the quolix_fuzz target" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/findings"
cp "$here/../../tests/quolix/data/"*.json "$here/regressions/"* "$work/corpus/"

status=0
ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" "$fuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$work/findings/" \
    "$work/corpus" || status=$?
if ls "$work/findings/"* >/dev/null 2>&1; then
    mkdir -p "$build/quolix_fuzz_findings"
    cp "$work/findings/"* "$build/quolix_fuzz_findings/"
    echo "findings copied to $build/quolix_fuzz_findings" >&2
    exit 1
fi
exit $status
