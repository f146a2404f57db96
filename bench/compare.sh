#!/usr/bin/env bash
# The speed record: our headless commands as whole processes, from start to
# every file written, against what a user would otherwise run (python3-xlwt
# writing the same workbooks, LibreOffice headless turning them into
# pictures and PDFs) in the same run, for each case we hold ourselves to. Prints a table with the
# median wall time, the spread of the runs, the CPU time and the peak memory
# (maximum resident set) of each side, the ratio and the goal, and writes it
# to the record file.
#
#   bench/compare.sh [path/to/kelvaron]
#
#   REPS=7                      runs of each command (the median is shown)
#   RECORD=bench/results/compare.md   where the table is written ("-": nowhere)
#
# Needs /usr/bin/python3 with xlwt, LibreOffice (soffice) and /usr/bin/time; run it on a quiet
# machine, the figures are only as steady as the machine is.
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
kelvaron=$(cd "$(dirname "$kelvaron")" && pwd)/$(basename "$kelvaron")
python=/usr/bin/python3
"$python" -c 'import xlwt' 2>/dev/null || { echo "compare: $python has no xlwt" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "compare: /usr/bin/time is missing" >&2; exit 2; }
reps=${REPS:-7}
record=${RECORD:-$here/results/compare.md}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export TEMP=$work/temp
mkdir -p "$TEMP" "$work/out"

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# Runs a command `reps` times after one warm-up run; prints
# "<median wall ms> <min wall ms> <max wall ms> <median cpu ms> <max peak KB>"
# (cpu = user + system time of the process and its children).
measure() {
  local walls=() cpus=() peak=0 start end kb user sys
  "$@" >"$work/out.log" 2>&1 || { echo "compare: failed: $*" >&2; cat "$work/out.log" >&2; exit 1; }
  for ((i = 0; i < reps; i++)); do
    start=$(date +%s%N)
    if ! /usr/bin/time -f '%M %U %S' -o "$work/rss" "$@" >"$work/out.log" 2>&1; then
      echo "compare: failed: $*" >&2
      cat "$work/out.log" >&2
      exit 1
    fi
    end=$(date +%s%N)
    walls+=("$(((end - start) / 1000000))")
    read -r kb user sys < <(tail -n 1 "$work/rss")
    cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%d", (u + s) * 1000}')")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  local sorted
  sorted=$(printf '%s\n' "${walls[@]}" | sort -n)
  echo "$(median "${walls[@]}") $(head -n 1 <<<"$sorted") $(tail -n 1 <<<"$sorted") $(median "${cpus[@]}") $peak"
}

for n in 27 1000 10000; do "$python" "$here/make_roster.py" "$n" "$work/roster$n.json"; done
league=()
xlwt_league=()
for i in $(seq -w 1 100); do
  cp "$work/roster27.json" "$work/team$i.json"
  league+=("$work/team$i.json")
  xlwt_league+=("$work/team$i.json" "$work/out/x-team$i.xls")
done

# The commands timed (/usr/bin/time runs programs, not shell functions).
gen() { local n=$1; shift; measure "$kelvaron" generate --roster "$work/roster$n.json" --output "$work/out/k$n.xls" "$@"; }
xl() { measure "$python" "$here/xlwt_roster.py" "$work/roster$1.json" "$work/out/x$1.xls"; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
rows=()
# case | kelvaron figures | xlwt figures | goal (ratio of wall times, or MB)
# An empty figure means its measure failed (and said why): stop there.
add() {
  [ -n "$2" ] && [ -n "$3" ] || exit 1
  rows+=("$1|$2|$3|$4")
  echo "compare: $1 done" >&2
}

soffice=$(command -v soffice || true)
[ -n "$soffice" ] || { echo "compare: LibreOffice (soffice) is missing" >&2; exit 2; }
profile=$work/soffice-profile
# LibreOffice turning workbooks into pictures or PDFs, one process for all
# of them: what a user would otherwise run.
lo() { local to=$1; shift; measure "$soffice" -env:UserInstallation="file://$profile" --headless \
  --convert-to "$to" --outdir "$work/out/lo" "$@"; }
"$kelvaron" generate --roster "$work/roster27.json" --output "$work/out/k27.xls" >/dev/null 2>&1
mkdir -p "$work/out/lo-league"
for i in $(seq -w 1 100); do cp "$work/out/k27.xls" "$work/out/lo-league/team$i.xls"; done

add "27 players, workbook only, vs xlwt" "$(gen 27)" "$(xl 27)" "0.3"
add "100 rosters, workbooks only, one batch vs one xlwt process" \
  "$(measure "$kelvaron" batch --output-dir "$work/out/league" "${league[@]}")" \
  "$(measure "$python" "$here/xlwt_roster.py" "${xlwt_league[@]}")" "0.2"
add "27 players + PNG vs LibreOffice to PNG" \
  "$(measure "$kelvaron" generate --roster "$work/roster27.json" --picture "$work/out/k27.png")" \
  "$(lo png "$work/out/k27.xls")" "0.03"
add "27 players PDF vs LibreOffice to PDF" \
  "$(measure "$kelvaron" generate --roster "$work/roster27.json" --pdf "$work/out/k27.pdf")" \
  "$(lo pdf "$work/out/k27.xls")" "0.03"
add "100 rosters + PNGs, one batch vs one LibreOffice converting the 100" \
  "$(measure "$kelvaron" batch --output-dir "$work/out/league-png" --picture png "${league[@]}")" \
  "$(lo png "$work/out/lo-league"/*.xls)" "0.05"
add "10,000 players + PNG, peak memory" \
  "$(gen 10000 --picture "$work/out/k10000.png")" "$(xl 10000)" "64MB"

report() {
  echo "# bench/compare.sh, $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo
  echo "kelvaron $("$kelvaron" --version | awk '{print $2}') ($(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')),"
  echo "$(nproc) cores, load average before the run: $load."
  echo "Whole processes, $reps runs each after a warm-up: median wall time (min-max), CPU"
  echo "(user+system), peak resident memory. The right-hand side is what a user would otherwise"
  echo "run: python3-xlwt writing the same workbooks, or LibreOffice headless turning our"
  echo "workbooks into pictures or PDFs, in one process."
  echo
  echo "| case | kelvaron ms (min-max) | cpu ms | MB | peer ms (min-max) | cpu ms | MB | ratio | goal | held |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  local row name k x goal kw kmin kmax kc km xw xmin xmax xc xm ratio held
  for row in "${rows[@]}"; do
    IFS='|' read -r name k x goal <<<"$row"
    read -r kw kmin kmax kc km <<<"$k"
    read -r xw xmin xmax xc xm <<<"$x"
    if [ "${goal%MB}" != "$goal" ]; then
      ratio=$(awk -v a="$km" 'BEGIN {printf "%.0f MB", a / 1024}')
      held=$(awk -v a="$km" -v g="${goal%MB}" 'BEGIN {print (a / 1024 <= g) ? "yes" : "no"}')
      goal="<= ${goal%MB} MB"
    elif [ "$goal" = - ]; then
      ratio=$(awk -v a="$kw" -v b="$xw" 'BEGIN {printf "%.2f", a / b}')
      held=-
    else
      ratio=$(awk -v a="$kw" -v b="$xw" 'BEGIN {printf "%.2f", a / b}')
      held=$(awk -v r="$ratio" -v g="$goal" 'BEGIN {print (r <= g) ? "yes" : "no"}')
      goal="<= $goal"
    fi
    printf '| %s | %d (%d-%d) | %d | %.0f | %d (%d-%d) | %d | %.0f | %s | %s | %s |\n' \
      "$name" "$kw" "$kmin" "$kmax" "$kc" "$(awk -v a="$km" 'BEGIN {print a / 1024}')" \
      "$xw" "$xmin" "$xmax" "$xc" "$(awk -v a="$xm" 'BEGIN {print a / 1024}')" "$ratio" "$goal" "$held"
  done
}
report | tee "$work/record.md"
if [ "$record" != - ]; then
  mkdir -p "$(dirname "$record")"
  cp "$work/record.md" "$record"
  echo "compare: written to $record" >&2
fi
