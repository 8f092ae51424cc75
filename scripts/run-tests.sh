#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
# The Debian package, so that the package test unpacks and starts what a dealer would install.
"$root/scripts/package.sh" >/dev/null
build="${TARVO_BUILD_DIR:-$root/build}"

# A private PostgreSQL server for the external-database tests, stopped again at the end.
pgdir="$(mktemp -d /tmp/tarvo-pgtest.XXXXXX)"
trap '"$root/scripts/test-postgres.sh" stop "$pgdir"' EXIT
if pgenv="$("$root/scripts/test-postgres.sh" start "$pgdir")"; then
  eval "$pgenv"
else
  echo "PostgreSQL test server did not start; external-database tests are skipped" >&2
fi

cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 "$@"
