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
expect 2 'unknown option --bogus' -- --bogus
expect 2 'unknown command frobnicate' -- frobnicate
expect 2 'name an output: --output, --picture or --pdf' -- generate --sample
expect 2 '--pdf takes a \.pdf file' -- generate --sample --pdf "$scratch/a.ps"
expect 2 'one roster source' -- generate --sample --saved --output "$scratch/a.xls"
expect 2 '.json or .csv' -- generate --roster "$scratch/r.txt" --output "$scratch/a.xls"
expect 2 '.png or .bmp' -- generate --sample --output "$scratch/a.xls" --picture "$scratch/a.gif"
expect 2 '--output takes a \.xls file' -- generate --sample --output "$scratch/roster.xlsx"
expect 2 '--output takes a \.xls file' -- template --output "$scratch/template.xlsx"
expect 2 '--output given twice' -- generate --sample --output "$scratch/a.xls" --output "$scratch/b.xls"
expect 2 'unknown option --colour' -- generate --sample --output "$scratch/a.xls" --colour
[ -e "$scratch/roster.xlsx" ] && { echo "FAIL: a refused --output was written"; failures=$((failures + 1)); }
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
check_hash e5c1d26adcb1697e5530593871467ee1740caa418051238d670ccc45bfc42710 --roster "$peers/generation_roster.json"
check_hash 69822f80a95e5686b2bb87537cbffd064454d644612d1c518981f2628409978f --sample

# Nothing typed in the window yet: the run says so and still writes the workbook.
expect 0 'saved roster is empty' -- generate --saved --output "$scratch/saved.xls"
[ -f "$scratch/saved.xls" ] || { echo "FAIL: generate --saved wrote nothing"; failures=$((failures + 1)); }

expect 0 '' -- template --output "$scratch/template.xls"
expect 1 'no-such-folder' -- template --output "$scratch/no-such-folder/t.xls"
expect 2 '' -- template

# The desktop program without a display says so in one line and fails.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kelvaron" 2>&1)
code=$?
if [ "$code" = 0 ] || [ "$(printf '%s\n' "$out" | wc -l)" != 1 ] || ! grep -q 'kelvaron generate' <<<"$out"; then
  echo "FAIL: desktop without a display: exit $code, output: $out"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "cli: all checks passed"
exit $((failures > 0))
