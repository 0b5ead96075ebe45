#!/bin/sh
# Set up, build and run every test (the example runs with both plug-ins
# among them): the normal build, the sanitizer build, a short fuzz run and one
# quick pass of each benchmark.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/setup.sh"

echo "== build and test"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== benchmarks (one quick pass)"
for b in "$root"/build/bin/*_bench; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.01
done

echo "== sanitizers"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DREBARION_SANITIZE=ON -DREBARION_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== fuzz"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREBARION_FUZZ=ON -DREBARION_SANITIZE=ON -DREBARION_BENCH=OFF
cmake --build "$root/build-fuzz" --target quolix_fuzz
"$root/fuzz/quolix/run.sh" "$root/build-fuzz" 60
echo "== all passed"
