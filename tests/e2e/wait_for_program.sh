#!/usr/bin/env bash
# "Warte auf Programmende": while the started program runs, the main window takes no input,
# and what the user typed or clicked meanwhile is not carried out when the program has ended.
# The first action button waits for a sleep; during it the user moves to the second button
# ("Hoch", up one level) and presses Space, and clicks the left "Parent": the left pane must
# still show its directory afterwards, and the buttons must work again. Then a close request
# during a second wait: the window stays while the program runs and goes once it has ended.
# Usage: wait_for_program.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Daten/Unter"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Start", "actionButtons": [[
   {"caption": "Warten", "actionCode": 18, "commandTemplate": "/bin/sleep 3",
    "switches": {"WaitForEnd": 1}},
   {"caption": "Hoch", "actionCode": 42}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Daten\\Unter"}, {"path": "C:\\Daten"}]}
JSON

cat > "$work/session.sh" <<'SESSION'

# The sleep fenrik started, once it runs (within 30 s).
started_sleep() {
  local deadline=$((SECONDS + 30)) child
  while [ "$SECONDS" -lt "$deadline" ]; do
    child=$(pgrep -P "$pid" -x sleep | head -n 1)
    if [ -n "$child" ]; then echo "$child"; return 0; fi
    sleep 0.05
  done
  return 1
}
# Waits until process $1 has ended, at most $2 seconds.
until_gone() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
  ! kill -0 "$1" 2>/dev/null
}
# The left pane's directory as the saved file names it, after the window was closed.
saved_left_path() { "$tool" config-dump Fenrik.CFG | grep -o '"path": "[^"]*"' | head -n 1; }

start_fenrik
reach_main_window 60

focus_left_list
to_action_button 0
xdotool key --clearmodifiers space                     # "Warten"
child=$(started_sleep) || fail "the program was not started"
xdotool key --clearmodifiers Right space               # "Hoch", while the program runs
click_at 55 10                                          # the left "Parent"
until_gone "$child" 30 || fail "the program did not end"
sleep 1.5                                               # time for anything replayed to act

focus_left_list
to_action_button 0
xdotool key --clearmodifiers space                     # "Warten" again: the buttons work
child=$(started_sleep) || fail "the program was not started a second time"
send_close
sleep 1
kill -0 "$child" 2>/dev/null || fail "the program ended too soon to tell"
shown "$main" || fail "the window went while the program ran"
until_gone "$child" 30 || fail "the program did not end"
gone_within "$main" 3 || fail "the close request was not handled within 3 s after the wait"
await_end 60
left=$(saved_left_path)
[ "$left" = '"path": "C:\\Daten\\Unter"' ] || fail "input during the wait was carried out: $left"
exit 0
SESSION

run_session
echo "e2e: input during the wait for a program was dropped; the close came after it"
