#!/usr/bin/env bash
# Answers for the rest of a walk in the real program, by keyboard: Home and Shift+End mark
# every line of C:\Quelle, "Kopiere" copies them into C:\Ziel, where a.txt, c.txt and d.txt
# are older versions and a directory b.txt is in the way. The question for a.txt is answered
# "Ja, alle" (Tab three times from "Nein", then Return); the error box for b.txt is answered
# "Überspringen" (Tab from "Wiederholen", then Return).
# Afterwards: a.txt, c.txt and d.txt are replaced with no second question, the directory
# b.txt is as it was, and e.txt (after the failure) is copied: the walk went on.
# Usage: answers_for_all.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Quelle" "$work/Ziel/b.txt"
for name in a b c d e; do echo "neu $name" > "$work/Quelle/$name.txt"; done
for name in a c d; do echo "alt $name" > "$work/Ziel/$name.txt"; done
echo drin > "$work/Ziel/b.txt/drin"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopiere", "actionCode": 11}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "C:\\Ziel"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60

focus_left_list
xdotool key --clearmodifiers Home shift+End             # every line
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopiere"
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before replacing a.txt"
xdotool windowfocus --sync "$ask" 2>/dev/null || true
sleep 0.5
keys Tab Tab Tab Return                                 # "Ja, alle"
name_gone_within "Fenrik Systemmeldung" 10 || fail "the question stays after Ja, alle"
error=$(wait_for "Fehler" 30) || fail "no report within 30 s for the directory b.txt in the way"
xdotool windowfocus --sync "$error" 2>/dev/null || true
sleep 0.5
keys Tab Return                                         # "Überspringen"
name_gone_within "Fehler" 10 || fail "the report stays after Überspringen"
until_within 30 grep -q "neu e" "$work/Ziel/e.txt" 2>/dev/null \
  || fail "e.txt was not copied within 30 s: the walk did not go on"
[ -z "$(visible "Fenrik Systemmeldung")" ] || fail "a second question came after Ja, alle"
close_and_wait 60
SESSION
run_session

for name in a c d e; do expect_content "$work/Ziel/$name.txt" "neu $name"; done
[ -d "$work/Ziel/b.txt" ] || fail "the directory b.txt in the way was replaced"
expect_content "$work/Ziel/b.txt/drin" drin
for name in a b c d e; do expect_content "$work/Quelle/$name.txt" "neu $name"; done
leftover=$(find "$work/Ziel" "$work/Quelle" -name '.fenrik-*' | head -n 1)
[ -z "$leftover" ] || fail "a temporary file is left: $leftover"
echo "e2e: Ja, alle replaced every older file with one question; Überspringen passed the directory in the way and the walk went on"
