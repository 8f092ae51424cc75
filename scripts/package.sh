#!/usr/bin/env bash
# Builds the Debian package of the programs: build/package/tarvo-epc_<version>_<arch>.deb (or
# below $TARVO_BUILD_DIR). It builds what is missing first (scripts/build.sh), then CPack packs the
# installation rules: the programs, "tarvo", their resource modules and help pages below
# /opt/tarvo/BIN, the menu entries and icons of partview, catmaint, catsetup and linkfmt.
#
#   scripts/package.sh
#   sudo dpkg -i build/package/tarvo-epc_*.deb     # then start "Tarvo Catalog Setup" from the menu
#   sudo dpkg -r tarvo-epc                          # the user's settings and data stay
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
rm -f "$build"/package/tarvo-epc_*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
ls "$build"/package/tarvo-epc_*.deb
