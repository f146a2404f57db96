#!/usr/bin/env bash
# End-to-end run of the autosave in a real X server (Xvfb), with a private
# XDG_CONFIG_HOME: what is typed survives however the program ends.
#
#   1. A first start, the team, the coach and a player typed (the last cell
#      still being edited), three seconds, then SIGKILL: the settings file
#      holds all of it.
#   2. A second start shows it (closing the main window writes it back
#      unchanged); while nothing is typed nothing is written.
#   3. A box changed and Start Creating Template at once (no pause for the
#      autosave), then the preview window closed, which ends the program:
#      the next start shows the changed roster.
#   5. A box and a cell typed and SIGTERM, SIGHUP or SIGINT at once: the
#      program saves them as a close does and ends with status 0, leaving
#      nothing in the temporary folder.
#
#   autosave_e2e.sh path/to/kelvaron [artifact folder]
#
# Exits 77 (skipped) when Xvfb, xdotool or python3 is missing; bounded by
# E2E_TIMEOUT seconds (default 180).
set -uo pipefail

kelvaron=${1:?usage: autosave_e2e.sh path/to/kelvaron [artifact folder]}
kelvaron=$(cd "$(dirname "$kelvaron")" && pwd)/$(basename "$kelvaron")
artifacts=${2:-$(dirname "$(dirname "$kelvaron")")/e2e-artifacts/autosave}

skip() {
  echo "e2e-autosave: SKIPPED: $*"
  exit 77
}
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (apt-get install xvfb xdotool python3)"
done
[ -x "$kelvaron" ] || { echo "e2e-autosave: no executable at $kelvaron" >&2; exit 1; }

if [ -z "${E2E_INNER:-}" ]; then
  E2E_INNER=1 exec timeout -k 10 "${E2E_TIMEOUT:-180}" "$0" "$kelvaron" "$artifacts"
fi

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
mkdir -p "$artifacts" "$work/config" "$work/temp"
rm -f "$artifacts"/*.log "$artifacts"/*.conf
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "e2e-autosave: FAILED: timed out or interrupted" >&2; exit 124' TERM INT

step() { echo "e2e-autosave: $*"; }
fail() {
  echo "e2e-autosave: FAILED: $*" >&2
  [ -f "$store" ] && { echo "e2e-autosave: settings file:" >&2; cat "$store" >&2; }
  [ -f "$work/app.log" ] && { echo "e2e-autosave: program output:" >&2; cat "$work/app.log" >&2; }
  exit 1
}

# shellcheck source=tests/e2e/x_session.sh
. "$here/x_session.sh"
start_xvfb
export XDG_CONFIG_HOME=$work/config
export TEMP=$work/temp
export QT_QPA_PLATFORM=xcb
unset TMPDIR
store=$XDG_CONFIG_HOME/Marrowfen/Kelvaron.conf

store_value() { grep -m1 "^$1=" "$store" 2>/dev/null | cut -d= -f2-; }
stamp() { stat -c '%i %Y.%y' "$store" 2>/dev/null; }

start_program() {
  "$kelvaron" >>"$work/app.log" 2>&1 &
  app_pid=$!
  main=$(wait_window Kelvaron 536x512 30) || fail "the main window did not appear"
  sleep 0.5
}
close_main() {
  python3 "$here/wm_delete.py" "$main" || fail "cannot ask the main window to close"
  wait_end "its main window was closed"
}
# Every "key|value" line of stdin must be in the settings file.
check_store() {
  local keyname expected
  while IFS='|' read -r keyname expected; do
    [ "$(store_value "$keyname")" = "$expected" ] ||
      fail "$1: stored \"$keyname\" is \"$(store_value "$keyname")\", expected \"$expected\""
  done
}

# Client-area pixels (15 twips a pixel), as in run_e2e.sh.
BOX_X=320 TEAM_Y=103 ORG_Y=163 COACH_Y=220 EMAIL_Y=280
START_X=268 START_Y=21

typed() {
  cat <<'EOF'
0 Team Name|Flying Bears
13 Coach's Name|Rhea Calloway
15 Email Address|coach@example.org
RowCount|16
RowSource 1|Ada Quill
RowSource1 1|3/14/2012
EOF
}

# --- 1. typed, then killed ----------------------------------------------------------
step "first start with an empty settings store"
start_program
type_box "$main" $BOX_X $TEAM_Y "Flying Bears"
type_box "$main" $BOX_X $COACH_Y "Rhea Calloway"
type_box "$main" $BOX_X $EMAIL_Y "coach@example.org"
key Tab
xdotool type --delay 10 "Ada Quill"
key Tab
# The last cell is still being edited when the program is killed.
xdotool type --delay 10 "3/14/2012"
step "typed; SIGKILL in three seconds"
sleep 3
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
[ -f "$store" ] || fail "nothing was written before the kill"
typed | check_store "after SIGKILL"
left=$(find "$(dirname "$store")" -mindepth 1 ! -name Kelvaron.conf)
[ -z "$left" ] || fail "files were left beside the settings file: $left"
cp "$store" "$artifacts/after-kill.conf"
step "nothing lost"

# --- 2. restart: shown, and nothing written while nothing changes -------------------------
step "second start"
before=$(stamp)
start_program
sleep 3
[ "$(stamp)" = "$before" ] || fail "the settings file was written while nothing changed"
close_main
typed | check_store "after the second start"
cmp -s "$store" "$artifacts/after-kill.conf" ||
  fail "the second start did not show the roster as typed: $(diff "$artifacts/after-kill.conf" "$store")"
step "the roster was shown and written back unchanged"

# --- 3. ended through the preview -----------------------------------------------------------
step "third start: a box changed, Start Creating Template at once"
start_program
type_box "$main" $BOX_X $ORG_Y "Northside League"
click "$main" $START_X $START_Y
preview=$(wait_window Kelvaron 656x626 60) || fail "the preview window did not appear"
sleep 0.5
python3 "$here/wm_delete.py" "$preview" || fail "cannot ask the preview window to close"
wait_end "its preview window was closed"
{ typed; echo "2 Organization|Northside League"; } | check_store "after closing the preview"
cp "$store" "$artifacts/after-preview-close.conf"

step "fourth start"
start_program
close_main
{ typed; echo "2 Organization|Northside League"; } | check_store "after the fourth start"
cmp -s "$store" "$artifacts/after-preview-close.conf" ||
  fail "the fourth start did not show the roster: $(diff "$artifacts/after-preview-close.conf" "$store")"
[ -z "$(find "$TEMP" -name '*.xls')" ] || fail "workbooks left in TEMP: $(find "$TEMP" -name '*.xls')"

# --- 5. ended by signals ------------------------------------------------------------------------
# SIGTERM (shutdown, kill), SIGHUP (the session goes) and SIGINT (Ctrl+C) save
# what was typed a moment before, a cell still being edited too, as a close
# does, and the program ends cleanly at once.
for signal in TERM HUP INT; do
  step "start; a box and a cell typed, SIG$signal at once"
  # (Folders of the killed run in step 1 may stay; this run's goes with it.)
  temp_before=$(find "$TEMP" -mindepth 1 | sort)
  start_program
  type_box "$main" $BOX_X $TEAM_Y "Team $signal"
  key Tab Tab Tab Tab Tab Tab
  xdotool type --delay 10 "Player $signal"
  sleep 0.3  # the keys reach the program; its autosave waits a second longer
  kill -"$signal" "$app_pid"
  wait_end "SIG$signal"
  { echo "0 Team Name|Team $signal"; echo "RowSource 1|Player $signal"; } | check_store "after SIG$signal"
  [ "$(find "$TEMP" -mindepth 1 | sort)" = "$temp_before" ] ||
    fail "SIG$signal left files in TEMP: $(find "$TEMP" -mindepth 1)"
done

cp "$work/app.log" "$artifacts/" 2>/dev/null
step "PASSED"
exit 0
