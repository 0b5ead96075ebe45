#!/bin/sh
# Set up, build what the example needs, and replay the bundled example in the
# stand-in host.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# Only the plug-ins (with their resources and object library), the geometry
# library and the runner: no tests, no benchmarks.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target Rebarion_AC24 Rebarion_AC23 object_library QUOLIX hostsim_run
out="$root/out"
mkdir -p "$out"
# The example's update check asks a loopback port where nothing listens.
status=0
REBARION_UPDATE_HOST=127.0.0.1:1 \
"$root/build/bin/hostsim_run" \
  --plugin "$root/build/bin/Rebarion_AC24.so" \
  --project "$root/examples/project.json" \
  --scenario "$root/examples/scenario.txt" \
  --out "$out" || status=$?
echo "== outputs in $out"
for f in model.json plan.svg reports.txt journal.txt cutting-list.txt; do
  [ -f "$out/$f" ] && echo "  $out/$f"
done
if [ -d "$out/pictures" ]; then
  for f in "$out"/pictures/*; do
    [ -f "$f" ] && echo "  $f"
  done
fi
exit "$status"
