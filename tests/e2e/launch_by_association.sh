#!/usr/bin/env bash
# A configuration whose first action button claims ".txt" files with a helper program: the user
# marks every line of the left list, presses Enter on the last one (a name with a space, an
# umlaut and shell syntax), and the helper is started with that file's host path as one
# argument, without a shell. A second button that passes all marked files then finds none
# marked: the launch cleared the marks. Finally the window is closed and the saved
# configuration checked.
# Usage: launch_by_association.sh FENRIK CLOSE-WINDOW FENRIK-TOOL RECORD-ARGS
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool helper -- "$@"
need_commands

new_work
target='zwei wörter $(touch PWNED) ;.txt'
mkdir -p "$work/Daten"
echo eins > "$work/Daten/brief.txt"
echo zwei > "$work/Daten/notiz.txt"
echo drei > "$work/Daten/$target"
write_ini C="$work"
build_config <<JSON
{"banks": [{"name": "Start", "actionButtons": [[
   {"caption": "Zeigen", "actionCode": 18, "commandTemplate": "$helper #D", "extensions": "txt",
    "switches": {"PassOneFile": 1}},
   {"caption": "Alle", "actionCode": 18, "commandTemplate": "$helper --alle #D",
    "switches": {"PassFiles": 1, "PassAllFiles": 1, "CallRepeatedly": 1}}]]}],
 "activePane": 1,
 "panes": [{"path": "C:\\\\Daten"}, {"path": "C:\\\\"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
records() { [ -f "$work/record" ] && tr -cd '\0' < "$work/record" | wc -c || echo 0; }
started_something() { [ "$(records)" -gt 0 ]; }
start_fenrik FENRIK_RECORD_FILE="$work/record"
reach_main_window 60
# The left list gets the focus (it fills the left half between the path field and the button
# rows); Home and Shift+End then mark every line and leave the cursor on the last, and Enter
# there acts as a double click.
focus_left_list
keys Home shift+End
xdotool key --clearmodifiers Return
until_within 30 started_something || fail "Enter started nothing within 30 s"
# The second button, by keyboard from the left list: the first row of action buttons starts
# with "Zeigen"; Right moves to "Alle".
to_action_button 1
keys space
close_box_with_enter "Fenrik Fehlermeldung" 30 "message that nothing is marked (the marks were left)"
close_and_wait 60
SESSION
run_session

# The record: count, working directory, then argv, each ended by NUL; exactly one start.
mapfile -d '' fields < "$work/record"
[ "${#fields[@]}" -eq 4 ] || fail "expected one start with one argument, got: ${fields[*]}"
[ "${fields[0]}" = 2 ] || fail "argument count ${fields[0]}, expected 2"
[ "${fields[1]}" = "$work" ] || fail "working directory ${fields[1]}, expected $work"
[ "${fields[2]}" = "$helper" ] || fail "program ${fields[2]}, expected $helper"
[ "${fields[3]}" = "$work/Daten/$target" ] || fail "argument '${fields[3]}', expected '$work/Daten/$target'"
[ ! -e "$work/PWNED" ] && [ ! -e "$work/Daten/PWNED" ] || fail "a shell ran the name"

dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"activePane": 0' '"extensions": "txt"' '"caption": "Alle"'
echo "e2e: Enter on a .txt line started the helper with its host path and cleared the marks"
