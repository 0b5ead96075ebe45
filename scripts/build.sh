#!/bin/sh
# Configures and builds one build folder: build.sh <folder> [cmake options...]
set -eu
dir="$1"; shift
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@"
cmake --build "$dir"
