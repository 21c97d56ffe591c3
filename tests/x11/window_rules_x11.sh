#!/usr/bin/env bash
# Starts the real program under a real window manager on the X server in $DISPLAY (run it through
# xvfb-run) and reads, from the window properties, what the manager offers on each window of the
# program, message boxes included: no minimize, maximize or close action, no window menu or buttons
# asked for, the backdrop without a title bar and off the task bar and pager. Then minimizes a
# message box and the menu as a window manager would and checks that clicking the program's
# backdrop brings them back.
#
# Usage: window_rules_x11.sh <window manager: openbox|metacity|xfwm4> <path of norvane>
set -u
wm=$1
program=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
cp "$program" "$work/norvane"
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

case "$wm" in
  openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
  metacity) metacity --replace --sm-disable >"$work/wm.log" 2>&1 & ;;
  # Xfwm4 reads its settings through Xfconf, which needs a session bus.
  xfwm4) dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
  *) echo "unknown window manager $wm"; exit 2 ;;
esac
wm_pid=$!
wait_for 100 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || { cat "$work/wm.log"; echo "FAIL: $wm did not start"; exit 1; }

(cd "$work" && exec ./norvane) >"$work/app.log" 2>&1 &
app_pid=$!

# The shown windows of the program whose title is $1.
windows_named() { xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null; }
window_named() { windows_named "$1" | head -n 1; }
shown() { [ -n "$(window_named "$1")" ]; }
wait_shown() { wait_for 100 shown "$1" || fail "window \"$1\" never appeared"; sleep 0.3; }

# Checks one window's hints and what the manager allows on it: the window titled $1, or the one
# with the id $2.
check_window() {
  local title=$1 id=${2:-}
  [ -n "$id" ] || id=$(window_named "$title")
  [ -n "$id" ] || { fail "no window \"$title\""; return; }
  local motif actions
  motif=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  IFS=', ' read -r flags functions decorations _ <<<"$motif"
  if [ -z "${decorations:-}" ]; then fail "\"$title\": no _MOTIF_WM_HINTS ($motif)"; return; fi
  ((flags & 0x3)) && (((flags & 0x3) == 0x3)) || fail "\"$title\": hints set flags $flags, want functions and decorations"
  ((functions & 0x39)) && fail "\"$title\": functions $functions offer all/minimize/maximize/close"
  ((decorations & 0x71)) && fail "\"$title\": decorations $decorations ask for all/menu/minimize/maximize"
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  echo "$title: _MOTIF_WM_HINTS $motif; $actions"
  local forbidden="MAXIMIZE"
  # Openbox keeps its minimize and close actions whatever a window asks; there the window has no
  # title bar instead, so no button is drawn.
  if [ "$wm" = openbox ]; then
    local extents
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    IFS=', ' read -r left right top bottom <<<"$extents"
    [ "${top:-x}" = "${left:-y}" ] || fail "\"$title\": openbox drew a title bar (frame $extents)"
  else
    forbidden="MINIMIZE|MAXIMIZE|CLOSE"
  fi
  grep -Eq "_NET_WM_ACTION_($forbidden)" <<<"$actions" && fail "\"$title\": $wm offers $actions"
  return 0
}

gone() { ! shown "$1"; }
# With NORVANE_X11_SHOTS set to a folder, saves a picture of the screen there as <wm>-$1.
shot() {
  [ -n "${NORVANE_X11_SHOTS:-}" ] && command -v import >/dev/null || return 0
  import -window root "$NORVANE_X11_SHOTS/$wm-$1" 2>/dev/null
  return 0
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

two_shown() { [ "$(windows_named Norvane | wc -l)" -ge 2 ]; }
wait_for 100 two_shown || fail "the menu and the backdrop never appeared"
sleep 0.3
backdrop=""
for id in $(windows_named "Norvane"); do
  xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_BELOW && backdrop=$id
done
[ -n "$backdrop" ] || fail "no backdrop window"

# The frame the manager drew around a window: "left right top bottom".
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp'; }
# True when the manager drew no title bar on the window: its frame is as thick at the top as at
# the left.
no_title_bar() {
  local left right top bottom
  read -r left right top bottom <<<"$(frame_extents "$1")"
  [ -n "${top:-}" ] && [ "$top" = "$left" ]
}

if [ -n "$backdrop" ]; then
  state=$(xprop -id "$backdrop" _NET_WM_STATE)
  grep -q SKIP_TASKBAR <<<"$state" && grep -q SKIP_PAGER <<<"$state" || fail "backdrop state: $state"
  # No title bar on the backdrop under any window manager.
  echo "backdrop frame: $(frame_extents "$backdrop")"
  no_title_bar "$backdrop" || fail "$wm drew a title bar on the backdrop (frame $(frame_extents "$backdrop"))"
fi
for id in $(windows_named "Norvane"); do
  [ "$id" = "$backdrop" ] || menu=$id
done
# Both the menu and the backdrop are called "Norvane"; check each by its id.
for id in $(windows_named "Norvane"); do check_window "Norvane" "$id"; done

xdotool windowactivate --sync "$menu" 2>/dev/null
key alt+t
wait_shown "Mortgage Tables"
check_window "Mortgage Tables"
tables=$(window_named "Mortgage Tables")

# A message box gets the same rules: Show Graph with nothing calculated asks one.
key alt+s
wait_shown "Advisory"
check_window "Advisory"
box=$(window_named "Advisory")
shot advisory.png
# A window manager minimizes it anyway (and with it, under some managers, the screen it belongs
# to): a click on what is left of the program there (the backdrop, or the screen the box belongs
# to, which the box keeps from taking input) brings both back, and Return answers the box again.
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
if [ -n "$box" ]; then
  xdotool windowminimize "$box" 2>/dev/null
  wait_for 20 sh -c "xprop -id $box WM_STATE | grep -q Iconic"
  echo "after minimizing the message box: box $(wm_state "$box"), Mortgage Tables $(wm_state "$tables")"
  shot box-minimized.png
  [ "$(wm_state "$box")" = Iconic ] || fail "the message box could not be minimized for the test"
  if [ -n "$backdrop" ]; then
    # Well inside the backdrop, below the title bar of a screen left above it.
    xdotool mousemove --window "$backdrop" 200 200 click 1
    wait_for 50 sh -c "xprop -id $box WM_STATE | grep -q Normal" ||
      fail "the message box stayed $(wm_state "$box") after a click on the backdrop"
    wait_for 50 sh -c "xprop -id $tables WM_STATE | grep -q Normal" ||
      fail "Mortgage Tables stayed $(wm_state "$tables") after a click on the backdrop"
    sleep 0.3
    shot box-restored.png
  fi
  key Return
  wait_for 50 gone "Advisory" || fail "Return did not answer the restored message box"
fi
key alt+e
wait_shown "Additional Payments"
check_window "Additional Payments"
key alt+c
wait_for 50 gone "Additional Payments" || fail "Additional Payments did not close"
key alt+x
wait_for 50 gone "Mortgage Tables" || fail "Mortgage Tables did not close"
key alt+p
wait_shown "Personalize"
check_window "Personalize"
# The backdrop shows around Personalize, without a title bar of its own.
shot personalize.png
key alt+x
wait_for 50 gone "Personalize" || fail "Personalize did not close"

# A window manager minimizes the menu anyway; a click on the program's backdrop brings it back.
xdotool windowminimize "$menu" 2>/dev/null
wait_for 20 sh -c "xprop -id $menu WM_STATE | grep -q Iconic"
echo "menu after minimize: $(wm_state "$menu")"
if [ -n "$backdrop" ]; then
  xdotool mousemove --window "$backdrop" 20 20 click 1
  wait_for 50 sh -c "xprop -id $menu WM_STATE | grep -q Normal" || fail "the menu stayed $(wm_state "$menu") after a click on the backdrop"
fi

# "E&xit Program" ends the program.
xdotool windowactivate --sync "$menu" 2>/dev/null
key alt+x
wait_for 50 sh -c "! kill -0 $app_pid" || fail "the program did not end on Exit Program"

if [ "$failures" -ne 0 ]; then
  echo "--- program output"; cat "$work/app.log"
  exit 1
fi
echo "PASS under $wm"
