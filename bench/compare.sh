#!/usr/bin/env bash
# The speed record: our headless generation (a whole process, from start to the
# workbook and its PNG picture written) against python3-xlwt writing the same
# workbook, and against LibreOffice rendering our workbook to PNG, for rosters
# of several sizes. Prints the median wall time and the peak memory (maximum
# resident set) of each, and the ratios.
#
#   bench/compare.sh [path/to/kelvaron]
#
#   SIZES="27 1000 10000"   roster sizes (players)
#   REPS=5                  runs per tool and size (the median is shown)
#   SOFFICE_REPS=3          runs of LibreOffice per size (it is slow)
#   NO_SOFFICE=1            leave LibreOffice out
#
# Needs /usr/bin/python3 with xlwt, and /usr/bin/time; soffice is optional.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
kelvaron=${1:-${KELVARON:-}}
if [ -z "$kelvaron" ]; then
  for candidate in "$root/build/src/kelvaron" "$root"/build-*/src/kelvaron; do
    if [ -x "$candidate" ]; then kelvaron=$candidate; break; fi
  done
fi
[ -x "${kelvaron:-}" ] || { echo "compare: no kelvaron executable (pass its path)" >&2; exit 2; }
python=/usr/bin/python3
"$python" -c 'import xlwt' 2>/dev/null || { echo "compare: $python has no xlwt" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "compare: /usr/bin/time is missing" >&2; exit 2; }
sizes=${SIZES:-27 1000 10000}
reps=${REPS:-5}
soffice_reps=${SOFFICE_REPS:-3}
soffice=$(command -v soffice || true)
[ -n "${NO_SOFFICE:-}" ] && soffice=

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export TEMP=$work/temp
mkdir -p "$TEMP"

# Runs a command `reps` times; prints "<median wall ms> <median cpu ms> <max peak KB>"
# (cpu = user + system time of the process and its children).
measure() {
  local count=$1
  shift
  local walls=() cpus=() peak=0 start end kb user sys
  for ((i = 0; i < count; i++)); do
    start=$(date +%s%N)
    if ! /usr/bin/time -f '%M %U %S' -o "$work/rss" "$@" >"$work/out.log" 2>&1; then
      echo "compare: failed: $*" >&2
      cat "$work/out.log" >&2
      exit 1
    fi
    end=$(date +%s%N)
    walls+=($(((end - start) / 1000000)))
    read -r kb user sys < <(tail -n 1 "$work/rss")
    cpus+=($(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%d", (u + s) * 1000}'))
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$(median "${walls[@]}") $(median "${cpus[@]}") $peak"
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

if [ -n "$soffice" ]; then
  profile=$work/soffice-profile
  # The first start creates the profile: keep it out of the figures.
  "$python" "$here/make_roster.py" 1 "$work/warm.json"
  "$kelvaron" generate --roster "$work/warm.json" --output "$work/warm.xls" >/dev/null
  "$soffice" -env:UserInstallation="file://$profile" --headless --convert-to png \
    --outdir "$work/png" "$work/warm.xls" >/dev/null 2>&1 || true
fi

rows=()
for n in $sizes; do
  "$python" "$here/make_roster.py" "$n" "$work/roster$n.json"
  k=$(measure "$reps" "$kelvaron" generate --roster "$work/roster$n.json" \
    --output "$work/k$n.xls" --picture "$work/k$n.png") || exit 1
  k2=$(measure "$reps" "$kelvaron" generate --roster "$work/roster$n.json" --output "$work/k$n-only.xls") || exit 1
  x=$(measure "$reps" "$python" "$here/xlwt_roster.py" "$work/roster$n.json" "$work/x$n.xls") || exit 1
  s="- - -"
  if [ -n "$soffice" ]; then
    s=$(measure "$soffice_reps" "$soffice" -env:UserInstallation="file://$profile" \
      --headless --convert-to png --outdir "$work/png" "$work/k$n.xls") || exit 1
  fi
  rows+=("$n $k $k2 $x $s")
  echo "compare: $n players done" >&2
done

cell() { if [ "$1" = - ]; then echo "-"; else awk -v w="$1" -v c="$2" -v kb="$3" 'BEGIN {printf "%8d %8d %6.1f", w, c, kb / 1024}'; fi; }
ratio() { if [ "$2" = - ] || [ "$2" = 0 ]; then echo "-"; else awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; fi; }

echo
echo "kelvaron: $kelvaron"
echo "runs: $reps each (LibreOffice $soffice_reps); medians of whole processes: wall ms, cpu ms (user+sys), peak RSS MB"
echo
printf '%8s | %-25s | %-25s | %-25s | %-25s\n' "" "kelvaron xls+png" "kelvaron xls only" "python3-xlwt xls" "LibreOffice xls->png"
printf '%8s | %-25s | %-25s | %-25s | %-25s\n' players "wall ms   cpu ms  MB" "wall ms   cpu ms  MB" \
  "wall ms   cpu ms  MB" "wall ms   cpu ms  MB"
for row in "${rows[@]}"; do
  read -r n kw kc km k2w k2c k2m xw xc xm sw sc sm <<<"$row"
  printf '%8s | %-25s | %-25s | %-25s | %-25s\n' "$n" "$(cell "$kw" "$kc" "$km")" "$(cell "$k2w" "$k2c" "$k2m")" \
    "$(cell "$xw" "$xc" "$xm")" "$(cell "$sw" "$sc" "$sm")"
done
echo
printf '%8s | %-27s | %-27s | %-27s\n' "" "kelvaron xls+png / xlwt" "kelvaron xls only / xlwt" "kelvaron xls+png / LibreOffice"
printf '%8s | %-27s | %-27s | %-27s\n' players "wall   cpu   memory" "wall   cpu   memory" "wall   cpu   memory"
for row in "${rows[@]}"; do
  read -r n kw kc km k2w k2c k2m xw xc xm sw sc sm <<<"$row"
  r() { printf '%-6s %-5s %-6s' "$(ratio "$1" "$4")" "$(ratio "$2" "$5")" "$(ratio "$3" "$6")"; }
  printf '%8s | %-27s | %-27s | %-27s\n' "$n" "$(r "$kw" "$kc" "$km" "$xw" "$xc" "$xm")" \
    "$(r "$k2w" "$k2c" "$k2m" "$xw" "$xc" "$xm")" "$(r "$kw" "$kc" "$km" "$sw" "$sc" "$sm")"
done
echo
echo "Goals: kelvaron xls+png / xlwt <= 1.00 at 27 players; <= 0.25 at 10,000 players."
