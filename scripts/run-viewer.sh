#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
build="${TARVO_BUILD_DIR:-$root/build}"
exec "$build/src/viewer/partview" "$@"
