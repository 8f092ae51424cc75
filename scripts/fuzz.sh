#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz: libFuzzer with the address and undefined-behaviour
# sanitizers, clang) into build-fuzz/ (or $TARVO_FUZZ_BUILD_DIR) and runs every target in turn.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     SECONDS per target, default 60; default every target
#
# Each target starts from its seed corpus tests/fuzz/corpus/<target>/ (left as it is) and keeps
# what it learns in build-fuzz/corpus/<target>/. A finding is saved as
# build-fuzz/findings/<target>-crash-...: fix the fault, then add that input to the seed corpus so
# the normal test run replays it. $TARVO_BUILD_LOCK, when set, is a lock file the build step
# holds (flock) while it builds. Exit code 1 when a target found something.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
case "$seconds" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

"$root/scripts/setup-debian.sh" --fuzz
build="${TARVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
lock=()
if [ -n "${TARVO_BUILD_LOCK:-}" ]; then lock=(flock "$TARVO_BUILD_LOCK"); fi
if [ ! -f "$build/build.ninja" ]; then
  # -O1 with assertions on: fast enough, and every check of the code stays in.
  CC=clang CXX=clang++ "${lock[@]}" cmake -S "$root" -B "$build" -G Ninja -DTARVO_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g"
fi
"${lock[@]}" cmake --build "$build" --target tarvo_fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$root"/tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

mkdir -p "$build/findings" "$build/logs"
found=0
summary=()
for t in "${targets[@]}"; do
  exe="$build/tests/fuzz/fuzz_$t"
  if [ ! -x "$exe" ]; then echo "no fuzz target $t" >&2; exit 2; fi
  mkdir -p "$build/corpus/$t"
  log="$build/logs/$t.log"
  echo "fuzzing $t for ${seconds}s ..."
  status=ok
  if ! "$exe" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -artifact_prefix="$build/findings/$t-" "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" >"$log" 2>&1; then
    status="FINDING (see $log and $build/findings/)"
    found=1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  summary+=("$(printf '%-18s %12s executions  %s' "$t" "${runs:-?}" "$status")")
done
echo
printf '%s\n' "${summary[@]}"
exit $found
