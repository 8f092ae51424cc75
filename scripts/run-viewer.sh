#!/usr/bin/env bash
# Installs what is missing, builds, installs the programs into a demo installation (created on
# first use), and starts the viewer on it.
#
#   scripts/run-viewer.sh [--market CODE] [--fresh] [viewer arguments...]
#
# The demo lives in $TARVO_DEMO_DIR, else ${XDG_DATA_HOME:-~/.local/share}/tarvo-demo. Its market is
# "EUR" (licence plates and customers in play) unless --market says otherwise, e.g. --market TJB.
# --fresh writes the demo data anew.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
market="EUR"
fresh=0
while [ $# -gt 0 ]; do
  case "$1" in
    --market) market="${2:?--market needs a code}"; shift 2 ;;
    --fresh) fresh=1; shift ;;
    *) break ;;
  esac
done

"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
build="${TARVO_BUILD_DIR:-$root/build}"

demo="${TARVO_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tarvo-demo}"
mkdir -p "$demo"
cmake --install "$build" --prefix "$demo/EPC" >/dev/null
if [ "$fresh" = 1 ] || [ ! -f "$demo/windows/TRVEPC.INI" ]; then
  "$build/tools/demo/tarvo-demo" --dir "$demo" --market "$market" --force
fi

export TARVO_WINDIR="$demo/windows"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run this from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
exec "$demo/EPC/BIN/partview" "$@"
