#!/usr/bin/env bash
# The Debian package of scripts/package.sh, unpacked into a scratch folder (dpkg-deb -x): every
# program, the resource modules and the menu entries are there, the dependencies name Qt 6 and
# libpq, and each program starts from the unpacked folder (TARVO_EXIT_AFTER_START=1).
# Skipped (exit code 77) when the package has not been built: building it is scripts/package.sh.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
shopt -s nullglob
debs=("$build"/package/tarvo-epc_*.deb)
if [ ${#debs[@]} -eq 0 ]; then
  echo "SKIP: no package in $build/package (scripts/package.sh builds it)"
  exit 77
fi
deb="${debs[0]}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tarvo-package-test.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

dpkg-deb -x "$deb" "$scratch/root"
bin="$scratch/root/opt/tarvo/BIN"
for p in partview catmaint linkfmt dmsbridge catsetup binupdate tarvo; do
  [ -x "$bin/$p" ] || fail "$p missing in /opt/tarvo/BIN"
done
ls "$bin"/*.JPN >/dev/null 2>&1 || fail "no Japanese resource modules in /opt/tarvo/BIN"
for p in partview catmaint catsetup linkfmt; do
  entry="$scratch/root/usr/share/applications/tarvo-$p.desktop"
  [ -f "$entry" ] || fail "menu entry of $p missing"
  grep -qx "Exec=/opt/tarvo/BIN/$p" "$entry" || fail "menu entry of $p does not start /opt/tarvo/BIN/$p"
  [ -f "$scratch/root/usr/share/icons/hicolor/scalable/apps/tarvo-$p.svg" ] || fail "icon of $p missing"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libpq5; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Each program starts from the unpacked folder on a new settings folder.
export QT_QPA_PLATFORM=offscreen TARVO_EXIT_AFTER_START=1 TARVO_PROMPT_ANSWERS= TARVO_WINDIR="$scratch/win"
export XDG_DATA_HOME="$scratch/data"
mkdir -p "$TARVO_WINDIR"
for p in partview catmaint linkfmt catsetup binupdate; do
  out="$(timeout 60 "$bin/$p" 2>/dev/null)" || fail "$p did not start (exit code $?)"
  grep -q "^started: " <<<"$out" || fail "$p showed no window: $out"
done
# Read whole first: grep -q stops at the first match, and under pipefail tarvo's broken pipe would fail.
help="$("$bin/tarvo" --help)" || fail "tarvo --help failed (exit code $?)"
grep -q "setup init" <<<"$help" || fail "tarvo --help lacks setup init"
echo "package $deb: programs, modules, menu entries and dependencies in order"
