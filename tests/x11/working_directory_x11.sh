#!/usr/bin/env bash
# Starts the real program from a folder of the user's (not the program's own) on the X server in
# $DISPLAY (run it through xvfb-run), waits for the main menu, and checks that the running program
# still has that folder as its working directory: a relative file name the user gives must mean a
# file there. The program finds its own files through full paths, so the menu still comes up.
#
# Usage: working_directory_x11.sh <path of norvane>
set -u
program=$(readlink -f "$1")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A folder name with a blank, away from the program's folder.
user_folder="$work/user folder"
mkdir "$user_folder"
user_folder=$(cd "$user_folder" && pwd -P)

(cd "$user_folder" && exec env XDG_CONFIG_HOME="$work/config" "$program") >"$work/app.log" 2>&1 &
app_pid=$!

menu_shown() { [ -n "$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Norvane$' 2>/dev/null)" ]; }
for ((i = 0; i < 200; i++)); do
  menu_shown && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if ! menu_shown; then
  cat "$work/app.log"
  fail "the main menu never appeared"
else
  cwd=$(readlink "/proc/$app_pid/cwd")
  [ "$cwd" = "$user_folder" ] ||
    fail "the running program's working directory is '$cwd', not the folder it was started in ('$user_folder')"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "working directory kept: $user_folder"
