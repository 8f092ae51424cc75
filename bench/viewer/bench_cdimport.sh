#!/bin/bash
# Times `tarvo cd import` beside the plain copy tools on the same CD, in the same run:
#   full import of a CD            beside  cp -r of the CD folder          (target: at most 1.2 x)
#   incremental import of version 1 over version 0, one catalogue changed
#                                  beside  rsync -a of version 1 over a copy of version 0 (at most 1.5 x)
# and checks that the incremental import leaves every unchanged catalogue and image folder untouched.
#
#   bench/viewer/bench_cdimport.sh [build folder, default build-bench]
# Environment: TARVO_BENCH_CDS (version 0, default /tmp/tarvo-bench-cd), TARVO_BENCH_CDS_NEXT
# (version 1, default /tmp/tarvo-bench-cd-rev1), SCALE (bench), MKCD_ARGS (more mkcd options, e.g.
# "--pictures full"), CD (A1), REPS (3). Needs python3 and bc; rsync for its baseline.
set -eu
BUILD=${1:-build-bench}
TARVO=$BUILD/src/cli/tarvo
MKCD=$BUILD/tools/mkcd/mkcd
CDS=${TARVO_BENCH_CDS:-/tmp/tarvo-bench-cd}
NEXT=${TARVO_BENCH_CDS_NEXT:-/tmp/tarvo-bench-cd-rev1}
SCALE=${SCALE:-bench}
CD=${CD:-A1}
REPS=${REPS:-3}

[ -f "$CDS/manifest.json" ] || { echo "writing $CDS" >&2; "$MKCD" --out "$CDS" --scale "$SCALE" ${MKCD_ARGS:-} >/dev/null; }
if [ ! -f "$NEXT/manifest.json" ]; then
  echo "writing $NEXT (version 1)" >&2
  "$MKCD" --out "$NEXT" --scale "$SCALE" ${MKCD_ARGS:-} --revision 1 >/dev/null
  # On pressed CDs a file that did not change keeps its time: give the same bytes the same time.
  (cd "$NEXT/$CD" && find . -type f) | while read -r f; do
    cmp -s "$CDS/$CD/$f" "$NEXT/$CD/$f" && touch -r "$CDS/$CD/$f" "$NEXT/$CD/$f"
  done
fi
CHANGED=$(python3 -c "import json,sys; m=json.load(open(sys.argv[1])); print([c for c in m['cds'] if c['id']==sys.argv[2]][0]['changed'][0])" "$NEXT/manifest.json" "$CD")
CATALOGUES=$(python3 -c "import json,sys; m=json.load(open(sys.argv[1])); print(len([c for c in m['cds'] if c['id']==sys.argv[2]][0]['catalogues']))" "$NEXT/manifest.json" "$CD")

WORK=$(mktemp -d /tmp/tarvo-bench-cdimport.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/win"
export TARVO_WINDIR="$WORK/win"
printf '[ExecEnv]\nCS=S\nLocalPath=%s\nInstallPath=%s\nSavePath=%s\nDataPath1=%s,%s\n[Locale]\nSIMUKE=TJB\n' \
  "$WORK/local" "$WORK/install" "$WORK/save" "$CD" "$WORK/data/$CD" >"$WORK/win/TRVEPC.INI"

now() { date +%s.%N; }
# The local folder keeps its tables between repetitions (an installed system has them); the CD's
# folder starts empty, and --overwrite makes each full import a full copy whatever the register says.
fresh() { rm -rf "$WORK/data" "$WORK/cp" "$WORK/rs"; mkdir -p "$WORK/local" "$WORK/data"; }
median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
import() { "$TARVO" cd import "$CD" --root "$@" >/dev/null 2>"$WORK/err" || { cat "$WORK/err" >&2; exit 1; }; }
# Warm the file cache for both sides alike.
tar cf - -C "$CDS" "$CD" -C "$NEXT" "$CD" | cat >/dev/null

SIZE=$(du -sm "$CDS/$CD" | cut -f1)
echo "CD $CD: $SIZE MB, $CATALOGUES catalogues; version 1 changed $CHANGED" >&2
: >"$WORK/t_import"; : >"$WORK/t_cp"; : >"$WORK/t_inc"; : >"$WORK/t_rsync"; : >"$WORK/t_cpchanged"
UNTOUCHED=yes
fresh; import "$CDS/$CD" --overwrite  # untimed: the installation's local tables
i=0
while [ $i -lt "$REPS" ]; do
  i=$((i + 1))
  fresh; sync
  t0=$(now); cp -r "$CDS/$CD" "$WORK/cp"; t1=$(now); echo "$t1 - $t0" | bc >>"$WORK/t_cp"
  sync
  t0=$(now); import "$CDS/$CD" --overwrite; t1=$(now); echo "$t1 - $t0" | bc >>"$WORK/t_import"
  sync
  # Incremental: version 1 over version 0.
  (cd "$WORK/data/$CD" && find . -type f -printf '%P %T@\n' | sort) >"$WORK/before"
  t0=$(now); import "$NEXT/$CD" --no-overwrite; t1=$(now); echo "$t1 - $t0" | bc >>"$WORK/t_inc"
  (cd "$WORK/data/$CD" && find . -type f -printf '%P %T@\n' | sort) >"$WORK/after"
  # Folders with a time stamp other than the changed one: the same files with the same times.
  if ! diff <(grep -v -e '^[^/]* ' -e '^bulletin/' -e "^$CHANGED/" "$WORK/before") \
            <(grep -v -e '^[^/]* ' -e '^bulletin/' -e "^$CHANGED/" "$WORK/after") >/dev/null; then UNTOUCHED=no; fi
  sync
  if command -v rsync >/dev/null; then
    cp -a "$CDS/$CD" "$WORK/rs"; sync
    t0=$(now); rsync -a "$NEXT/$CD/" "$WORK/rs/"; t1=$(now); echo "$t1 - $t0" | bc >>"$WORK/t_rsync"
  fi
  # The least any incremental copy must do: the root files, the bulletin tree and the changed folder.
  rm -rf "$WORK/cp"; mkdir -p "$WORK/cp"; sync
  t0=$(now)
  find "$NEXT/$CD" -maxdepth 1 -type f -exec cp {} "$WORK/cp/" \;
  [ -d "$NEXT/$CD/bulletin" ] && cp -r "$NEXT/$CD/bulletin" "$WORK/cp/"
  cp -r "$NEXT/$CD/$CHANGED" "$WORK/cp/"
  t1=$(now); echo "$t1 - $t0" | bc >>"$WORK/t_cpchanged"
done

m() { median <"$WORK/$1"; }
ratio() { echo "scale=2; $1 / $2" | bc; }
echo "median of $REPS, seconds:"
echo "full import         $(m t_import)   cp -r     $(m t_cp)   ratio $(ratio "$(m t_import)" "$(m t_cp)")  (target <= 1.2)"
if [ -s "$WORK/t_rsync" ]; then
  echo "incremental import  $(m t_inc)   rsync -a  $(m t_rsync)   ratio $(ratio "$(m t_inc)" "$(m t_rsync)")  (target <= 1.5)"
else
  echo "incremental import  $(m t_inc)   rsync -a  (rsync is not installed)"
fi
echo "                                cp of root files, bulletin and the changed folder $(m t_cpchanged)   ratio $(ratio "$(m t_inc)" "$(m t_cpchanged)")"
echo "unchanged folders untouched: $UNTOUCHED"
