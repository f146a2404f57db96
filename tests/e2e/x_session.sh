# shellcheck shell=bash disable=SC2154,SC2034
# (work, fail, xvfb_pid and app_pid belong to the script that sources this file)
# Sourced by the end-to-end scripts: an X server of our own and the xdotool
# moves they share. Expects $work (a scratch folder) and a fail function.
# There is no window manager: a click gives the focus and keys go to the
# window under the pointer.

# Starts Xvfb on a free display and exports DISPLAY; sets xvfb_pid.
start_xvfb() {
  # -noreset: without it the server resets whenever its last client leaves
  # (an xdotool call, say), and a program connecting just then is refused.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  # The server takes connections before the program is started.
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "Xvfb on $DISPLAY takes no connections: $(cat "$work/xvfb.log")"
}

# Visible windows named exactly "$1", one id a line.
visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }

size_of() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH:-0}x${HEIGHT:-0}"
}

# The two windows' client areas (WxH) below their menu bars: the main window
# and the preview.
CLIENT_SIZES="536x512 656x626"

# A window's size matches a client size WxH when it is as wide and taller by
# no more than a menu bar.
size_matches() {
  local have=$1 want=$2
  [ "${have%x*}" = "${want%x*}" ] && [ "${have#*x}" -ge "${want#*x}" ] &&
    [ "${have#*x}" -le $((${want#*x} + 60)) ]
}

# How far a window's client area lies below its top: the menu bar's height
# for the two windows, 0 for any other window (dialogs, message boxes).
client_top() {
  local have want
  have=$(size_of "$1")
  for want in $CLIENT_SIZES; do
    if size_matches "$have" "$want"; then
      echo $((${have#*x} - ${want#*x}))
      return
    fi
  done
  echo 0
}

# Waits up to $3 seconds for a visible window named $1 whose client area is
# $2 (WxH, or "any"); prints its id.
wait_window() {
  local name=$1 size=$2 deadline=$((SECONDS + ${3:-20})) w
  while [ $SECONDS -lt $deadline ]; do
    for w in $(visible_windows "$name"); do
      if [ "$size" = any ] || size_matches "$(size_of "$w")" "$size"; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

# Clicks at ($2, $3) of window $1's client area.
click() {
  xdotool mousemove --sync --window "$1" "$2" $(($3 + $(client_top "$1"))) click 1 && sleep 0.2
}
# Clicks into a box (which selects its text) and types over it.
type_box() {
  click "$1" "$2" "$3"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 10 "$4"
  sleep 0.1
}
key() { xdotool key --clearmodifiers "$@" && sleep 0.15; }

# Waits for the program ($app_pid) to end by itself, and for a clean exit;
# $1 says how it was asked to.
wait_end() {
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after $1"
  wait "$app_pid"
  local status=$?
  app_pid=
  [ $status = 0 ] || fail "the program ended with status $status after $1"
}
