#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
#   scripts/setup-debian.sh [--fuzz]     (--fuzz: also what scripts/fuzz.sh needs)
# Idempotent: one package-list refresh, then only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  qt6-image-formats-plugins
  libsqlite3-dev sqlite3 libpq-dev postgresql libtiff-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick poppler-utils fonts-noto-cjk fonts-dejavu-core
  rsync  # the baseline of the incremental CD import benchmark
  libx11-dev libxtst-dev  # the link program types into X11 windows through XTest
  xdotool  # the baseline of the link program's typing benchmark
)
# The fuzz build (scripts/fuzz.sh) also needs clang, which brings libFuzzer and the sanitizers.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
