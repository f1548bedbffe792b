#!/usr/bin/env bash
# A prompt keeps the keyboard under a window manager (openbox), however long the user takes:
# a marked file, "Dupliziere", more than a second of waiting, then the new name typed blind
# (no window is given the focus by the script) and Return. The copy must be there: the walk's
# progress window, shown meanwhile, took no key away from the prompt.
# Usage: prompt_keeps_focus.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands openbox xprop

new_work
mkdir -p "$work/Daten"
echo brief > "$work/Daten/brief.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Dupliziere", "actionCode": 19}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
openbox > openbox.log 2>&1 &
manager=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
start_fenrik
reach_main_window 60

focus_left_list
keys Home space                                         # brief.txt marked
to_action_button 0
xdotool key --clearmodifiers space                      # "Dupliziere"
wait_for "Fenrik Eingabeaufforderung" 30 > /dev/null || fail "no prompt for the new name"
sleep 1.5                                               # the user thinks
xdotool type --delay 30 kopie.txt
xdotool key Return
until_within 10 test -e "$work/Daten/kopie.txt" || fail "the typed name did not reach the prompt: no kopie.txt"
close_and_wait 60
kill "$manager" 2>/dev/null || true
SESSION
run_session

expect_content "$work/Daten/kopie.txt" brief
expect_content "$work/Daten/brief.txt" brief
echo "e2e: a prompt kept the keyboard under openbox while the walk's progress window was up"
