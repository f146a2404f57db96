#!/usr/bin/env bash
# End-to-end run of the desktop program in a real X server (Xvfb), driven with
# xdotool: a first start with an empty settings store, the team and two
# players typed, the example team loaded, Start Creating Template, the preview
# with its picture, Zoom Out, the workbook saved to a chosen file (byte for
# byte the temporary workbook), the sheet saved as PDF (Ctrl+Shift+S),
# "< Back", a box changed, a second generation, the main window closed, a
# second start that finds the roster as left, a third that imports a
# service's export with Import Players... (Ctrl+I), and a fourth that inserts
# a row, undoes, redoes and deletes it, and undoes the delete, all through
# the Edit menu.
#
#   run_e2e.sh path/to/kelvaron [artifact folder]
#
# Screenshots go to the artifact folder (default: e2e-artifacts beside the
# executable's build folder). Exits 77 (skipped) when Xvfb, xdotool or
# ImageMagick's import is missing; the whole run is bounded by E2E_TIMEOUT
# seconds (default 240). There is no window manager: a click gives the focus,
# keys go to the window under the pointer, and a window is closed with the
# WM_DELETE_WINDOW message a window manager would send (wm_delete.py).
set -uo pipefail

kelvaron=${1:?usage: run_e2e.sh path/to/kelvaron [artifact folder]}
kelvaron=$(cd "$(dirname "$kelvaron")" && pwd)/$(basename "$kelvaron")
artifacts=${2:-$(dirname "$(dirname "$kelvaron")")/e2e-artifacts}

skip() {
  echo "e2e: SKIPPED: $*"
  exit 77
}
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (apt-get install xvfb xdotool imagemagick python3)"
done
[ -x "$kelvaron" ] || { echo "e2e: no executable at $kelvaron" >&2; exit 1; }

# The whole run under a time limit; the inner run cleans up on the way out.
if [ -z "${E2E_INNER:-}" ]; then
  E2E_INNER=1 exec timeout -k 10 "${E2E_TIMEOUT:-240}" "$0" "$kelvaron" "$artifacts"
fi

work=$(mktemp -d)
mkdir -p "$artifacts" "$work/config" "$work/temp" "$work/out"
rm -f "$artifacts"/*.png "$artifacts"/*.log
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "e2e: FAILED: timed out or interrupted" >&2; exit 124' TERM INT

here=$(cd "$(dirname "$0")" && pwd)
step() { echo "e2e: $*"; }
fail() {
  echo "e2e: FAILED: $*" >&2
  shot "failure" || true
  [ -f "$work/app.log" ] && { echo "e2e: program output:" >&2; cat "$work/app.log" >&2; cp "$work/app.log" "$artifacts/"; }
  [ -s "$work/xvfb.log" ] && { echo "e2e: Xvfb's output:" >&2; cat "$work/xvfb.log" >&2; }
  exit 1
}

# --- X server on a free display ---------------------------------------------
# shellcheck source=tests/e2e/x_session.sh
. "$here/x_session.sh"
start_xvfb
step "Xvfb on $DISPLAY"

export XDG_CONFIG_HOME=$work/config
export TEMP=$work/temp
export QT_QPA_PLATFORM=xcb
unset TMPDIR
store=$XDG_CONFIG_HOME/Marrowfen/Kelvaron.conf

# --- helpers --------------------------------------------------------------------
shot() {
  import -window root "$work/shot.miff" 2>/dev/null && convert_to_png "$work/shot.miff" "$artifacts/$1.png"
}
convert_to_png() {
  if [ -x /usr/bin/convert ]; then /usr/bin/convert "$1" "$2"; else import -window root "$2"; fi
}

# Waits up to $2 seconds until window $1 is no longer visible.
wait_hidden() {
  local deadline=$((SECONDS + ${2:-20}))
  while [ $SECONDS -lt $deadline ]; do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.2
  done
  return 1
}

# Clicks a dialog (a visible window other than the ones given) and presses keys.
other_window() {
  local deadline=$((SECONDS + ${1:-20})) w known
  shift
  while [ $SECONDS -lt $deadline ]; do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      known=0
      for k in "$@"; do [ "$w" = "$k" ] && known=1; done
      [ $known = 0 ] && [ "$(size_of "$w")" != 1x1 ] && { echo "$w"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

store_value() { grep -m1 "^$1=" "$store" | cut -d= -f2-; }
# Fails unless the store holds each "key|value" line of stdin; $1 says when.
expect_stored() {
  local keyname expected
  while IFS='|' read -r keyname expected; do
    [ "$(store_value "$keyname")" = "$expected" ] ||
      fail "$1: stored \"$keyname\" is \"$(store_value "$keyname")\", expected \"$expected\""
  done
}

start_program() {
  "$kelvaron" >>"$work/app.log" 2>&1 &
  app_pid=$!
  main=$(wait_window Kelvaron 536x512 30) || fail "the main window did not appear"
}

# Geometry in pixels of the client area (15 twips a pixel).
# Main window: boxes Text1 at x 128..513; General frame top 72, Coach frame top 189.
TEAM_X=320
TEAM_Y=103 SEASON_Y=133 ORG_Y=163 COACH_Y=220 PHONE_Y=250 EMAIL_Y=280
START_X=268 START_Y=21      # Start Creating Template
SAMPLE_X=400 SAMPLE_Y=55    # Load Sample/Example Data
# The Edit menu on the main window's menu bar and its entries (window
# coordinates).
EDIT_MENU_X=55 EDIT_MENU_Y=9 EDIT_ENTRY_X=150
UNDO_ENTRY_Y=29 REDO_ENTRY_Y=51 INSERT_ENTRY_Y=75 DELETE_ENTRY_Y=97
# Preview window (656x626): Zoom Out, < Back, Save Results To Excel File.
ZOOM_OUT_X=480 ZOOM_OUT_Y=557
BACK_X=164 BACK_Y=603
SAVE_X=488 SAVE_Y=603

# --- first start: empty store -----------------------------------------------------
step "first start with an empty settings store"
start_program
step "main window $main ($(size_of "$main"))"
sleep 0.5
type_box "$main" $TEAM_X $TEAM_Y "Flying Bears"
type_box "$main" $TEAM_X $SEASON_Y "2026 Spring"
type_box "$main" $TEAM_X $ORG_Y "Northside League"
type_box "$main" $TEAM_X $COACH_Y "Rhea Calloway"
type_box "$main" $TEAM_X $PHONE_Y "555 0101"
type_box "$main" $TEAM_X $EMAIL_Y "coach@example.org"
# Tab from the e-mail box goes to the grid, on its current (first) row.
key Tab
# A list typed row by row: Tab to the next cell, Enter to the next row.
xdotool type --delay 10 "Ada Quill"
key Tab
xdotool type --delay 10 "3/14/2012"
key Return
xdotool type --delay 10 "Bo Strand"
key Return
shot "main-typed"

step "load the example team"
click "$main" $SAMPLE_X $SAMPLE_Y
sleep 0.5
shot "main-example"

step "Start Creating Template"
click "$main" $START_X $START_Y
wait_hidden "$main" 60 || fail "the main window stayed after Start Creating Template"
preview=$(wait_window Kelvaron 656x626 60) || fail "the preview window did not appear"
sleep 1
shot "preview"
# The run keeps its generations in a private folder inside TEMP.
temp_workbooks=("$TEMP"/kelvaron-*/*dorvik.xls)
[ ${#temp_workbooks[@]} = 1 ] && [ -f "${temp_workbooks[0]}" ] ||
  fail "expected one temporary workbook in the run's folder in TEMP, found: $(ls -R "$TEMP")"
temp_workbook=${temp_workbooks[0]}
step "temporary workbook $(basename "$temp_workbook")"
# The preview shows a picture: more than a blank window's handful of colours.
if [ -x /usr/bin/convert ]; then
  colours=$(/usr/bin/convert "$artifacts/preview.png" -format '%k' info: 2>/dev/null || echo 0)
  [ "${colours:-0}" -gt 8 ] || fail "the preview looks empty ($colours colours)"
fi

step "Zoom Out"
click "$preview" $ZOOM_OUT_X $ZOOM_OUT_Y
sleep 0.5
shot "preview-zoomed-out"

step "save to a chosen file"
saved=$work/out/roster.xls
click "$preview" $SAVE_X $SAVE_Y
dialog=$(other_window 20 "$preview") || fail "the save dialog did not appear"
sleep 0.5
shot "save-dialog"
click "$dialog" 10 10
xdotool type --delay 10 "$saved"
key Return
done_box=$(other_window 20 "$preview" "$dialog") || {
  # The dialog may still be closing: look once more without it.
  done_box=$(other_window 10 "$preview") || fail "no message after saving"
}
shot "saved-message"
click "$done_box" 10 10
key Return
wait_hidden "$done_box" 10 || fail "the message after saving did not close"
[ -f "$saved" ] || fail "nothing was saved to $saved"
cmp "$saved" "$temp_workbook" || fail "the saved file differs from the temporary workbook"
step "saved file is byte-identical to the temporary workbook"

step "Save as PDF (Ctrl+Shift+S)"
pdf=$work/out/roster.pdf
click "$preview" 300 300
key ctrl+shift+s
dialog=$(other_window 20 "$preview") || fail "the PDF save dialog did not appear after Ctrl+Shift+S"
sleep 0.5
click "$dialog" 10 10
xdotool type --delay 10 "$pdf"
key Return
wait_hidden "$dialog" 10 || fail "the PDF save dialog did not close"
for _ in $(seq 50); do
  [ -s "$pdf" ] && break
  sleep 0.2
done
[ -s "$pdf" ] || fail "nothing was saved to $pdf"
if command -v pdftotext >/dev/null; then
  pdftotext "$pdf" - | grep -q "Flying Bears" || fail "the saved PDF does not show the team name"
  step "the PDF shows the team: $(pdfinfo "$pdf" | grep -E '^Pages:' | tr -s ' ')"
fi

step "< Back"
click "$preview" $BACK_X $BACK_Y
wait_hidden "$preview" 20 || fail "the preview stayed after < Back"
main=$(wait_window Kelvaron 536x512 20) || fail "the main window did not come back"
[ ! -e "$temp_workbook" ] || fail "< Back left the temporary workbook"

step "change a box and generate again"
type_box "$main" $TEAM_X $ORG_Y "Changed Organization"
click "$main" $START_X $START_Y
wait_hidden "$main" 60 || fail "the main window stayed after the second Start Creating Template"
preview=$(wait_window Kelvaron 656x626 60) || fail "the preview did not appear the second time"
sleep 1
shot "preview-second"
click "$preview" $BACK_X $BACK_Y
main=$(wait_window Kelvaron 536x512 20) || fail "the main window did not come back the second time"
shot "main-before-close"

step "close the main window"
python3 "$here/wm_delete.py" "$main" || fail "cannot ask the main window to close"
wait_end "its window was closed"
[ -f "$store" ] || fail "no settings file at $store"
cp "$store" "$artifacts/settings-after-first-run.conf"
[ -z "$(ls "$TEMP")" ] || fail "files left in TEMP: $(ls "$TEMP")"

check_store() {
  expect_stored "$1" <<'EOF'
0 Team Name|Flying Bears
2 Organization|Changed Organization
RowSource 1|Ada Quill
RowSource1 1|3/14/2012
RowSource 2|Bo Strand
RowSource 3|Tavish Orlund
EOF
  local rows
  rows=$(store_value RowCount)
  [ "${rows:-0}" -gt 3 ] || fail "$1: RowCount is \"$rows\": the example team was not kept"
}
check_store "after the first run"
step "the store holds the roster as left"

# --- second start: the roster as left ---------------------------------------------
step "second start"
start_program
sleep 1
shot "main-second-start"
python3 "$here/wm_delete.py" "$main" || fail "cannot ask the main window to close"
wait_end "its window was closed the second time"
# Restored and saved again unchanged: nothing was lost on the way.
check_store "after the second run"
cmp -s "$store" "$artifacts/settings-after-first-run.conf" ||
  fail "the second run changed the stored roster: $(diff "$artifacts/settings-after-first-run.conf" "$store")"

# --- third start: players imported from a service's export ------------------------
step "third start: Import Players... (Ctrl+I) of a service export, appended"
start_program
sleep 1
click "$main" $TEAM_X $TEAM_Y
key ctrl+i
dialog=$(other_window 20 "$main") || fail "the open dialog did not appear after Ctrl+I"
sleep 0.5
shot "import-dialog"
click "$dialog" 10 10
xdotool type --delay 10 "$here/../fixtures/roster/service_export.csv"
key Return
wait_hidden "$dialog" 10 || fail "the open dialog did not close"
question=$(other_window 20 "$main") || fail "no summary after choosing the file"
sleep 0.5
shot "import-summary"
# Enter takes the default, Append.
click "$question" 10 10
key Return
wait_hidden "$question" 10 || fail "the import question did not close"
sleep 0.5
shot "main-imported"
python3 "$here/wm_delete.py" "$main" || fail "cannot ask the main window to close"
wait_end "its window was closed the third time"
# The five rows as left, then the three imported players, remembered like typed rows.
expect_stored "after the import" <<'EOF2'
RowCount|8
RowSource 1|Ada Quill
RowSource 6|Ada Quill
RowSource1 6|3/14/2012
RowSource2 6|555-0101
RowSource 8|Cy O'Neil
EOF2
step "the imported players are in the store"

# --- fourth start: the Edit menu's row commands, Undo and Redo ----------------
step "fourth start: Insert, Undo, Redo and Delete through the Edit menu, then Undo"
start_program
sleep 1
# The menu bar and the menu's entries lie above the client area: window
# coordinates, not the client area's.
edit_menu() {
  xdotool mousemove --sync --window "$main" $EDIT_MENU_X $EDIT_MENU_Y click 1 && sleep 0.4
  [ -n "${2:-}" ] && shot "$2"
  xdotool mousemove --sync --window "$main" $EDIT_ENTRY_X "$1" click 1 && sleep 0.4
}
# The grid's first row is current; a click into a box gives the window the keys.
click "$main" $TEAM_X $TEAM_Y
edit_menu $INSERT_ENTRY_Y "edit-menu"
shot "main-inserted"
edit_menu $UNDO_ENTRY_Y
edit_menu $REDO_ENTRY_Y
edit_menu $DELETE_ENTRY_Y
question=$(other_window 20 "$main") || fail "Delete Selected Row asked nothing"
click "$question" 10 10
key alt+y
done_box=$(other_window 20 "$main" "$question") || done_box=$(other_window 10 "$main") ||
  fail "no message after deleting the row"
click "$done_box" 10 10
key Return
wait_hidden "$done_box" 10 || fail "the message after deleting did not close"
edit_menu $UNDO_ENTRY_Y "edit-menu-undo-delete"
shot "main-delete-undone"
python3 "$here/wm_delete.py" "$main" || fail "cannot ask the main window to close"
wait_end "its window was closed the fourth time"
# The row inserted below the first (its birth date "0"), deleted, and back.
expect_stored "after the Edit menu" <<'EOF3'
RowCount|9
RowSource 1|Ada Quill
RowSource 2|
RowSource1 2|0
RowSource 3|Bo Strand
RowSource 9|Cy O'Neil
EOF3
step "the store holds the inserted row that Undo brought back"
cp "$work/app.log" "$artifacts/" 2>/dev/null
step "PASSED (screenshots in $artifacts)"
exit 0
