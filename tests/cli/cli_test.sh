#!/usr/bin/env bash
# The command line as a user meets it: exit codes and messages of --help,
# --version, the headless commands' errors, and the desktop without a display.
#   cli_test.sh PATH/TO/kelvaron
set -u
kelvaron=$1
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen TEMP=$scratch/temp XDG_CONFIG_HOME=$scratch/config
mkdir -p "$TEMP"
failures=0

# expect CODE PATTERN -- ARGS...: runs kelvaron with ARGS and checks its exit
# code and that stdout+stderr match PATTERN (an extended regular expression).
expect() {
  local code=$1 pattern=$2
  shift 3
  local out
  out=$("$kelvaron" "$@" 2>&1)
  local got=$?
  if [ "$got" != "$code" ] || ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAIL: kelvaron $*: exit $got (expected $code); output:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

expect 0 '^kelvaron [0-9]+\.[0-9]+' -- --version
expect 0 'kelvaron generate' -- --help
expect 0 'at most 65,516' -- --help
expect 2 'unknown option --bogus' -- --bogus
expect 2 'unknown command frobnicate' -- frobnicate
expect 2 'name an output: --output, --picture or --pdf' -- generate --sample
expect 2 '--pdf takes a \.pdf file' -- generate --sample --pdf "$scratch/a.ps"
expect 2 'one roster source' -- generate --sample --saved --output "$scratch/a.xls"
expect 2 '.json, .csv, .tsv, .txt, .xls or .xlsx' -- generate --roster "$scratch/r.ods" --output "$scratch/a.xls"
expect 2 '.png or .bmp' -- generate --sample --output "$scratch/a.xls" --picture "$scratch/a.gif"
expect 2 '--output takes a \.xls file .* or a \.xlsx file .*, not .*roster\.ods' -- generate --sample --output "$scratch/roster.ods"
expect 2 '--paper takes letter or a4, not legal' -- generate --sample --output "$scratch/a.xls" --paper legal
expect 2 '--output takes a \.xls file' -- template --output "$scratch/template.xlsx"
expect 2 '--output given twice' -- generate --sample --output "$scratch/a.xls" --output "$scratch/b.xls"
expect 2 'unknown option --colour' -- generate --sample --output "$scratch/a.xls" --colour
[ -e "$scratch/roster.ods" ] && { echo "FAIL: a refused --output was written"; failures=$((failures + 1)); }
expect 1 "$scratch/missing.json" -- generate --roster "$scratch/missing.json" --output "$scratch/a.xls"

echo '{"team": 5}' > "$scratch/bad.json"
expect 1 'bad.json: "team" must be a string' -- generate --roster "$scratch/bad.json" --output "$scratch/a.xls"
[ -e "$scratch/a.xls" ] && { echo "FAIL: a failed run left $scratch/a.xls"; failures=$((failures + 1)); }

# An existing output is kept whole when the run fails.
echo keep > "$scratch/keep.xls"
expect 1 'bad.json' -- generate --roster "$scratch/bad.json" --output "$scratch/keep.xls"
[ "$(cat "$scratch/keep.xls")" = keep ] || { echo "FAIL: the existing output was clobbered"; failures=$((failures + 1)); }

expect 1 'no-such-folder' -- generate --sample --output "$scratch/no-such-folder/a.xls"
expect 0 '' -- generate --sample --output "$scratch/sample.xls" --picture "$scratch/sample.bmp"
head -c 8 "$scratch/sample.xls" | od -An -tx1 | grep -q 'd0 cf 11 e0 a1 b1 1a e1' ||
  { echo "FAIL: sample.xls is not a compound file"; failures=$((failures + 1)); }
head -c 2 "$scratch/sample.bmp" | grep -q BM || { echo "FAIL: sample.bmp is not a BMP"; failures=$((failures + 1)); }
# The current workbook format, and A4 paper.
expect 0 '' -- generate --sample --output "$scratch/sample.xlsx" --pdf "$scratch/sample-a4.pdf" --paper A4
head -c 4 "$scratch/sample.xlsx" | od -An -tx1 | grep -q '50 4b 03 04' ||
  { echo "FAIL: sample.xlsx is not a zip"; failures=$((failures + 1)); }
pdfinfo "$scratch/sample-a4.pdf" | grep -q 'Page size: *595\(\.[0-9]*\)\? x 842' ||
  { echo "FAIL: sample-a4.pdf is not A4: $(pdfinfo "$scratch/sample-a4.pdf" | grep 'Page size')"; failures=$((failures + 1)); }
# Nothing of the run stays in the temporary folder.
[ -z "$(ls -A "$TEMP")" ] || { echo "FAIL: left in TEMP: $(ls -A "$TEMP")"; failures=$((failures + 1)); }

# Any mix of outputs, the PDF alone too; a PDF that cannot be written is
# named and leaves nothing behind.
expect 0 '' -- generate --sample --pdf "$scratch/only.pdf"
head -c 5 "$scratch/only.pdf" | grep -q '%PDF-' || { echo "FAIL: only.pdf is not a PDF"; failures=$((failures + 1)); }
expect 0 '' -- generate --sample --picture "$scratch/p.png" --pdf "$scratch/p.pdf"
[ -f "$scratch/p.png" ] && [ -f "$scratch/p.pdf" ] || { echo "FAIL: --picture with --pdf"; failures=$((failures + 1)); }
expect 1 'no-such-folder' -- generate --sample --output "$scratch/mix.xls" --pdf "$scratch/no-such-folder/a.pdf"
[ -e "$scratch/no-such-folder" ] && { echo "FAIL: a folder was made for the PDF"; failures=$((failures + 1)); }
[ -z "$(ls -A "$TEMP")" ] || { echo "FAIL: left in TEMP: $(ls -A "$TEMP")"; failures=$((failures + 1)); }

# Rosters that fit the template's 27 player rows give exactly the workbook
# they gave before the table could grow (the hashes of those workbooks).
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
peers=$(cd "$(dirname "$0")/../peers" && pwd)
check_hash() {
  local expected=$1
  shift
  LC_ALL=C.UTF-8 "$kelvaron" generate "$@" --output "$scratch/hash.xls" >/dev/null 2>&1
  local got
  got=$(sha256sum "$scratch/hash.xls" | cut -d' ' -f1)
  [ "$got" = "$expected" ] || { echo "FAIL: generate $*: workbook $got, expected $expected"; failures=$((failures + 1)); }
}
check_hash 98253a93bf483323e933fa9e56464f0221fb85577724995cca59f2f6792e9641 --roster "$fixtures/roster27.json"
check_hash 2fd371aea8cca5f2ca2c9b40619d7355052f537f11b7b4fc085025126713cda8 --roster "$peers/generation_roster.json"
check_hash 69822f80a95e5686b2bb87537cbffd064454d644612d1c518981f2628409978f --sample

# Roster files as coaches have them: the summary goes to stderr; a refused
# file fails with exit 1 and writes nothing.
roster_fixtures=$(cd "$(dirname "$0")/../fixtures/roster" && pwd)
expect 0 '3 players from a CSV file \(comma-separated, UTF-8\)' -- generate --roster "$roster_fixtures/service_export.csv" --output "$scratch/service.xls"
expect 0 'Columns ignored: "Jersey #", "Team"' -- generate --roster "$roster_fixtures/service_export.csv" --output "$scratch/service.xls"
expect 0 'semicolon-separated, Windows-1252' -- generate --roster "$roster_fixtures/spreadsheet_semicolon.csv" --output "$scratch/semicolon.xls"
expect 0 'players, the team and the coach from a Kelvaron roster workbook' -- generate --roster "$scratch/sample.xls" --output "$scratch/again.xls"
expect 0 'sheet "libreoffice" of a workbook' -- generate --roster "$roster_fixtures/libreoffice.xls" --output "$scratch/lo.xls"
# .xlsx from a team website (openpyxl) and from LibreOffice; the summary's
# warnings name the row.
expect 0 'sheet "Roster" of an .xlsx workbook' -- generate --roster "$roster_fixtures/team_site.xlsx" --output "$scratch/site.xls"
expect 0 'Warning: row 7: birth date .* lies in the future; kept as written' -- generate --roster "$roster_fixtures/team_site.xlsx" --output "$scratch/site.xls"
expect 0 '"Parent Email" as Email Address' -- generate --roster "$roster_fixtures/team_site.xlsx" --output "$scratch/site.xls"
expect 0 'sheet "libreoffice_german" of an .xlsx workbook' -- generate --roster "$roster_fixtures/libreoffice_german.xlsx" --output "$scratch/de.xls"
expect 0 'Warning: line 3: 4 fields under 3 headings; "Smith, John" read as one name' -- generate --roster "$roster_fixtures/never_silent.csv" --output "$scratch/silent.xls"
for bad in no_sheet.xlsx damaged.xlsx bomb.xlsx doctype.xlsx; do
  expect 1 "$bad: not a readable .xlsx workbook: " -- generate --roster "$roster_fixtures/$bad" --output "$scratch/refused.xls" --picture "$scratch/refused.png"
done
for file in tab_separated.txt utf16.csv day_first.csv; do
  expect 0 "$file: [0-9]+ players from a CSV file" -- generate --roster "$roster_fixtures/$file" --output "$scratch/fixture.xls"
done
printf 'Jersey,Team\n7,Bears\n' > "$scratch/no-names.csv"
head -c 300 "$kelvaron" > "$scratch/junk.txt"
: > "$scratch/empty.csv"
{ printf 'Name,Phone\nAda,'; head -c 1025 /dev/zero | tr '\0' 5; printf '\n'; } > "$scratch/long.csv"
expect 1 'long.csv: line 2, column "Phone": longer than 1024 characters' -- generate --roster "$scratch/long.csv" --output "$scratch/refused.xls"
for bad in no-names.csv junk.txt empty.csv long.csv; do
  expect 1 "$bad: " -- generate --roster "$scratch/$bad" --output "$scratch/refused.xls" --picture "$scratch/refused.png"
done
expect 1 'the headings found are "Jersey", "Team"' -- generate --roster "$scratch/no-names.csv" --output "$scratch/refused.xls"
[ -e "$scratch/refused.xls" ] || [ -e "$scratch/refused.png" ] && { echo "FAIL: a refused roster file gave output"; failures=$((failures + 1)); }

# Nothing typed in the window yet: the run says so and still writes the workbook.
expect 0 'saved roster is empty' -- generate --saved --output "$scratch/saved.xls"
[ -f "$scratch/saved.xls" ] || { echo "FAIL: generate --saved wrote nothing"; failures=$((failures + 1)); }

expect 0 '' -- template --output "$scratch/template.xls"
expect 1 'no-such-folder' -- template --output "$scratch/no-such-folder/t.xls"
expect 2 '' -- template

# batch: one workbook (and picture, and PDF) per roster file, whatever the
# roster's format; a failing roster is named and the others still written.
expect 0 'kelvaron batch --output-dir DIR' -- batch --help
expect 0 'kelvaron batch --output-dir DIR' -- --help
batch_in=$scratch/batch-in
mkdir -p "$batch_in/a" "$batch_in/b"
cp "$fixtures/roster27.json" "$batch_in/bears.json"
cp "$roster_fixtures/service_export.csv" "$batch_in/a/otters.csv"
cp "$roster_fixtures/libreoffice.xls" "$batch_in/b/Otters.xls"
cp "$roster_fixtures/utf16.csv" "$batch_in/eagles.2026.csv"
expect 0 '^$' -- batch --quiet --output-dir "$scratch/league/out" --picture png --pdf --jobs 2 \
  "$batch_in/bears.json" "$batch_in/a/otters.csv" "$batch_in/b/Otters.xls" "$batch_in/eagles.2026.csv"
for name in bears otters Otters eagles.2026; do
  head -c 8 "$scratch/league/out/$name.xls" | od -An -tx1 | grep -q 'd0 cf 11 e0 a1 b1 1a e1' ||
    { echo "FAIL: batch: $name.xls is not a compound file"; failures=$((failures + 1)); }
  head -c 4 "$scratch/league/out/$name.png" | grep -q PNG || { echo "FAIL: batch: $name.png"; failures=$((failures + 1)); }
  head -c 5 "$scratch/league/out/$name.pdf" | grep -q '%PDF-' || { echo "FAIL: batch: $name.pdf"; failures=$((failures + 1)); }
done
# The same picture and workbook as generate makes from the same roster.
"$kelvaron" generate --roster "$batch_in/bears.json" --picture "$scratch/bears-generate.png" 2>/dev/null
cmp -s "$scratch/bears-generate.png" "$scratch/league/out/bears.png" ||
  { echo "FAIL: batch: bears.png differs from generate's"; failures=$((failures + 1)); }
LC_ALL=C.UTF-8 "$kelvaron" batch --output-dir "$scratch/hashed" --jobs 1 "$fixtures/roster27.json" 2>/dev/null
[ "$(sha256sum < "$scratch/hashed/roster27.xls" | cut -d' ' -f1)" = 98253a93bf483323e933fa9e56464f0221fb85577724995cca59f2f6792e9641 ] ||
  { echo "FAIL: batch: roster27.xls differs from generate's"; failures=$((failures + 1)); }
[ -z "$(ls -A "$TEMP")" ] || { echo "FAIL: batch left in TEMP: $(ls -A "$TEMP")"; failures=$((failures + 1)); }

# Each roster's warnings on one line, and where its team name came from;
# warnings leave the exit code 0, --quiet keeps only failures. Team details
# fill what a file does not carry; a .xlsx is a roster like any other.
cp "$roster_fixtures/never_silent.csv" "$roster_fixtures/team_site.xlsx" "$batch_in/"
out=$("$kelvaron" batch --output-dir "$scratch/warned" --jobs 1 "$batch_in/never_silent.csv" \
  "$batch_in/team_site.xlsx" "$batch_in/bears.json" 2>&1)
code=$?
{ [ "$code" = 0 ] && [ "$(wc -l <<<"$out")" = 2 ] &&
  grep -q 'never_silent.csv: team name "never silent" from the file name; warning: line 3: 4 fields under 3 headings; "Smith, John" read as one name .*; warning: line 7: birth date "1/2/2030" lies in the future; kept as written$' <<<"$out" &&
  grep -q 'team_site.xlsx: team name "team site" from the file name; warning: row 7: birth date' <<<"$out" &&
  [ -f "$scratch/warned/team_site.xls" ]; } ||
  { echo "FAIL: batch warnings: exit $code, output: $out"; failures=$((failures + 1)); }
expect 0 '^$' -- batch --quiet --output-dir "$scratch/warned" "$batch_in/never_silent.csv"
expect 0 '^$' -- batch --output-dir "$scratch/details" --team "U12 Lions" --season 2026 --organization North \
  --coach "Rhea Calloway" --coach-phone "555 0100" --coach-email rhea@example.org "$roster_fixtures/service_export.csv"
cells=$(/usr/bin/python3 -c 'import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print("|".join(str(s.cell_value(r, c)) for r, c in ((2, 3), (3, 3), (4, 3), (7, 1), (7, 4), (7, 5), (11, 2))))' \
  "$scratch/details/service_export.xls")
[ "$cells" = "U12 Lions|2026.0|North|Rhea Calloway|555 0100|rhea@example.org|Ada Quill" ] ||
  { echo "FAIL: batch team details: $cells"; failures=$((failures + 1)); }
# A league sheet split by its team column: one roster per team.
out=$("$kelvaron" batch --output-dir "$scratch/split" --split-by Team "$roster_fixtures/league.csv" 2>&1)
code=$?
{ [ "$code" = 0 ] && [ -f "$scratch/split/Lions.xls" ] && [ -f "$scratch/split/Bears.xls" ] &&
  grep -q 'league.csv: 2 teams; warning: line 5: nothing under "Team"; the player is left out' <<<"$out"; } ||
  { echo "FAIL: batch --split-by: exit $code, output: $out, wrote: $(ls "$scratch/split")"; failures=$((failures + 1)); }
expect 1 'league.csv: no column "Club" to split by' -- batch --output-dir "$scratch/split2" --split-by Club "$roster_fixtures/league.csv"
cp "$roster_fixtures/league.csv" "$batch_in/league2.csv"
expect 2 'league.csv \(Lions\) and .*league2.csv \(Lions\) would both be written to .*/Lions.xls' -- \
  batch --output-dir "$scratch/split3" --split-by Team "$roster_fixtures/league.csv" "$batch_in/league2.csv"
[ -e "$scratch/split3" ] && { echo "FAIL: a refused split made its folder"; failures=$((failures + 1)); }
# A bad .xlsx among good rosters fails alone.
out=$("$kelvaron" batch --quiet --output-dir "$scratch/badx" "$roster_fixtures/bomb.xlsx" "$batch_in/bears.json" 2>&1)
code=$?
{ [ "$code" = 1 ] && grep -q 'bomb.xlsx: not a readable .xlsx workbook: part .* unpacks to more than 64 MB' <<<"$out" &&
  [ -f "$scratch/badx/bears.xls" ] && [ ! -e "$scratch/badx/bomb.xls" ]; } ||
  { echo "FAIL: batch with a bad .xlsx: exit $code, output: $out"; failures=$((failures + 1)); }

# A refused roster among good ones: named with its reason, exit 1, the
# others written, nothing under its name.
out=$("$kelvaron" batch --output-dir "$scratch/mixed" --picture bmp --jobs 2 \
  "$batch_in/bears.json" "$scratch/bad.json" "$batch_in/a/otters.csv" "$scratch/missing.csv" 2>&1)
code=$?
{ [ "$code" = 1 ] && grep -q 'bad.json: "team" must be a string' <<<"$out" && grep -q 'missing.csv: ' <<<"$out" &&
  [ -f "$scratch/mixed/bears.xls" ] && [ -f "$scratch/mixed/bears.bmp" ] && [ -f "$scratch/mixed/otters.xls" ] &&
  [ ! -e "$scratch/mixed/bad.xls" ] && [ ! -e "$scratch/mixed/bad.bmp" ] && [ ! -e "$scratch/mixed/missing.xls" ]; } ||
  { echo "FAIL: batch with failing rosters: exit $code, output: $out, wrote: $(ls "$scratch/mixed")"; failures=$((failures + 1)); }
# Not a terminal: no progress bar, only the failures.
grep -q $'\r\|rosters/s' <<<"$out" && { echo "FAIL: batch drew progress off a terminal"; failures=$((failures + 1)); }
# A failure count closes a run where some failed.
grep -q '2 of 4 rosters failed; the others were written' <<<"$out" ||
  { echo "FAIL: batch: no count of the failed rosters: $out"; failures=$((failures + 1)); }
# When every roster failed, the count says nothing was written.
expect 1 '1 of 1 rosters failed; nothing was written' -- batch --output-dir "$scratch/none" "$scratch/bad.json"
# A folder that cannot be made fails before any roster is read.
expect 1 'keep.xls: not a folder' -- batch --output-dir "$scratch/keep.xls" "$batch_in/bears.json"

# Two rosters that would write the same file are refused before anything is
# written; so is a roster workbook that would be replaced by its own output.
expect 2 'a/otters.csv and .*/b/otters.json would both be written to .*clash/otters.xls' -- \
  batch --output-dir "$scratch/clash" "$batch_in/bears.json" "$batch_in/a/otters.csv" "$batch_in/b/otters.json"
expect 2 'bears.json is named twice' -- batch --output-dir "$scratch/clash" "$batch_in/bears.json" "$batch_in/../batch-in/bears.json"
[ -e "$scratch/clash" ] && { echo "FAIL: a refused batch made its folder"; failures=$((failures + 1)); }
cp "$roster_fixtures/libreoffice.xls" "$scratch/league/out/own.xls"
expect 2 'own.xls would be replaced by its own workbook' -- batch --output-dir "$scratch/league/out" "$scratch/league/out/own.xls"

# Usage errors.
expect 2 'name the folder to write to: --output-dir DIR' -- batch "$batch_in/bears.json"
expect 2 '--format takes xls or xlsx, not ods' -- batch --output-dir "$scratch/fmt" --format ods "$batch_in/bears.json"
expect 0 '^$' -- batch --output-dir "$scratch/fmt" --format xlsx --paper a4 --pdf "$batch_in/bears.json"
head -c 4 "$scratch/fmt/bears.xlsx" | od -An -tx1 | grep -q '50 4b 03 04' ||
  { echo "FAIL: batch --format xlsx: bears.xlsx $(ls "$scratch/fmt")"; failures=$((failures + 1)); }
pdfinfo "$scratch/fmt/bears.pdf" | grep -q 'Page size: *595\(\.[0-9]*\)\? x 842' ||
  { echo "FAIL: batch --paper a4: bears.pdf is not A4"; failures=$((failures + 1)); }
expect 2 'name at least one roster file' -- batch --output-dir "$scratch/u"
expect 2 '--jobs takes a whole number from 1 to 1024, not 0' -- batch --output-dir "$scratch/u" --jobs 0 "$batch_in/bears.json"
expect 2 '--jobs takes a whole number from 1 to 1024, not 2x' -- batch --output-dir "$scratch/u" -j 2x "$batch_in/bears.json"
expect 2 '--jobs needs a number' -- batch --output-dir "$scratch/u" "$batch_in/bears.json" --jobs
expect 2 '--picture takes png or bmp, not gif' -- batch --output-dir "$scratch/u" --picture gif "$batch_in/bears.json"
expect 2 'not .*roster.ods' -- batch --output-dir "$scratch/u" "$scratch/roster.ods"
expect 2 'unknown option --colour' -- batch --output-dir "$scratch/u" --colour "$batch_in/bears.json"
[ -e "$scratch/u" ] && { echo "FAIL: a batch refused for its arguments made its folder"; failures=$((failures + 1)); }

# SIGTERM (or Ctrl-C) stops the run after the rosters in progress: what was
# written is whole, nothing is left in the folder or in TEMP, exit 1.
mkdir -p "$scratch/many"
for i in $(seq 1 300); do cp "$fixtures/roster27.json" "$scratch/many/team$i.json"; done
"$kelvaron" batch --output-dir "$scratch/stopped" --picture png --jobs 2 "$scratch/many/"*.json 2>"$scratch/stopped.err" &
pid=$!
for _ in $(seq 200); do [ -n "$(ls "$scratch/stopped" 2>/dev/null)" ] && break; sleep 0.05; done
kill -TERM "$pid"
wait "$pid"
code=$?
written=$(ls "$scratch/stopped" | grep -c '\.xls$')
{ [ "$code" = 1 ] && grep -q "stopped: $written of 300 rosters written, 0 failed" "$scratch/stopped.err" &&
  [ "$written" -lt 300 ] && [ "$(ls "$scratch/stopped" | grep -c '\.png$')" = "$written" ] &&
  [ -z "$(ls -A "$scratch/stopped" | grep '^\.')" ] && [ -z "$(ls -A "$TEMP")" ]; } ||
  { echo "FAIL: batch stopped by SIGTERM: exit $code, $written written, $(cat "$scratch/stopped.err")"; failures=$((failures + 1)); }

# On a terminal the progress bar is drawn in place and ends complete.
if script -qec true /dev/null >/dev/null 2>&1; then
  out=$(script -qec "'$kelvaron' batch --output-dir '$scratch/tty' --jobs 2 '$batch_in/bears.json' '$batch_in/a/otters.csv'" /dev/null 2>&1)
  grep -q $'\r\\[#\\{24\\}\\]  2/2  .* rosters/s  done in' <<<"$out" ||
    { echo "FAIL: batch on a terminal: $out"; failures=$((failures + 1)); }
fi

# The desktop program without a display says so in one line and fails.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kelvaron" 2>&1)
code=$?
if [ "$code" = 0 ] || [ "$(printf '%s\n' "$out" | wc -l)" != 1 ] || ! grep -q 'kelvaron generate' <<<"$out"; then
  echo "FAIL: desktop without a display: exit $code, output: $out"
  failures=$((failures + 1))
fi

# The program is one executable: copied alone into another folder it still
# writes the workbook and the picture.
alone=$scratch/alone
mkdir -p "$alone"
cp "$kelvaron" "$alone/kelvaron"
out=$("$alone/kelvaron" generate --sample --output "$scratch/alone.xls" --picture "$scratch/alone.png" 2>&1)
[ -s "$scratch/alone.xls" ] && [ -s "$scratch/alone.png" ] ||
  { echo "FAIL: the program alone wrote no workbook or picture: $out"; failures=$((failures + 1)); }

# A roster file drawn to a PDF or a picture: the application object is made
# on the main thread before anything else, so Qt never warns about it.
printf 'Player Name,Birthdate\n' >"$scratch/warn.csv"
for i in $(seq 1 27); do printf 'Player %s,3/14/2012\n' "$i" >>"$scratch/warn.csv"; done
for output in --pdf=warn.pdf --picture=warn.png; do
  for i in $(seq 1 100); do
    out=$("$kelvaron" generate --roster "$scratch/warn.csv" "${output%%=*}" "$scratch/${output#*=}" 2>&1 >/dev/null)
    if grep -qE 'WARNING|QApplication|^Q[A-Za-z]+: ' <<<"$out"; then
      echo "FAIL: run $i with ${output%%=*} printed: $out"
      failures=$((failures + 1))
      break
    fi
  done
done

[ "$failures" = 0 ] && echo "cli: all checks passed"
exit $((failures > 0))
