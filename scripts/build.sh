#!/usr/bin/env bash
# Configures and builds into build/ (or $TARVO_BUILD_DIR). Extra arguments are passed to the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
type="${TARVO_BUILD_TYPE:-Debug}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type"
fi
cmake --build "$build" "$@"
