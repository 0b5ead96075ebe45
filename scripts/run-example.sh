#!/bin/sh
# Set up, build, and replay the bundled example in the stand-in host.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The example runs in its output folder, where it exports its cutting list.
mkdir -p "$root/out"
cd "$root/out"
# The example's update check asks a loopback port where nothing listens.
REBARION_UPDATE_HOST=127.0.0.1:1 \
"$root/build/bin/hostsim_run" \
  --plugin "$root/build/bin/Rebarion_AC24.so" \
  --project "$root/examples/project.json" \
  --scenario "$root/examples/scenario.txt" \
  --out "$root/out"
