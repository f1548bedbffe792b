#!/usr/bin/env bash
# Copy and move in the real program, by keyboard from the left list (C:\Quelle; the right pane
# shows C:\Ziel): End marks the last line, zz.txt, and "Verschiebe" moves it; "Kopier
# Parameter" opens the copy rules, Space turns "Datum erhalten" off and Return confirms; Home
# and Shift+End mark every line, "Kopiere" copies the tree and asks before it replaces the old
# brief.txt, and Tab and Return answer "Ja".
# Afterwards: zz.txt was renamed into C:\Ziel with its date, the tree and brief.txt are copied
# with the present date, the sources are unchanged, no temporary file is left, and the saved
# configuration holds the copy rules with "Datum erhalten" off.
# Usage: copy_and_move.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Quelle/Baum/Unter" "$work/Ziel"
echo neu > "$work/Quelle/brief.txt"
echo a > "$work/Quelle/Baum/a.txt"
echo b > "$work/Quelle/Baum/Unter/b.txt"
echo zz > "$work/Quelle/zz.txt"
echo alt > "$work/Ziel/brief.txt"
touch -d '2001-02-03 04:05:06' "$work/Quelle/zz.txt" "$work/Quelle/brief.txt" \
  "$work/Quelle/Baum/a.txt" "$work/Quelle/Baum/Unter/b.txt"
zz_inode=$(inode_of "$work/Quelle/zz.txt")
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopier Parameter", "actionCode": 15},
   {"caption": "Kopiere", "actionCode": 11},
   {"caption": "Verschiebe", "actionCode": 12}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "C:\\Ziel"}]}
JSON
started=$(date +%s)

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60

focus_left_list
xdotool key --clearmodifiers End                        # marks the last line: zz.txt
sleep 0.3
to_action_button 2
xdotool key --clearmodifiers space                      # "Verschiebe"
until_within 30 test -e "$work/Ziel/zz.txt" || fail "zz.txt was not moved within 30 s"

focus_left_list
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopier Parameter"
rules=$(wait_for "Parameter einstellen" 30) || fail "no copy rules dialog within 30 s"
xdotool windowfocus --sync "$rules" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers space                      # "Datum erhalten" off
sleep 0.3
press_until_gone "$rules" Return "Parameter einstellen" || fail "Return did not close the copy rules"

focus_left_list
xdotool key --clearmodifiers Home shift+End             # every line
sleep 0.3
to_action_button 1
xdotool key --clearmodifiers space                      # "Kopiere"
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before replacing brief.txt"
answer_yes "$ask" || fail "the question stays after Ja"
until_within 30 grep -q neu "$work/Ziel/brief.txt" \
  || fail "brief.txt was not replaced within 30 s: it holds $(cat "$work/Ziel/brief.txt")"
until_within 30 test -e "$work/Ziel/Baum/Unter/b.txt" || fail "the tree was not copied within 30 s"
close_and_wait 60
SESSION
run_session

# The move renamed zz.txt: the same file, its date kept.
[ ! -e "$work/Quelle/zz.txt" ] || fail "zz.txt is still in Quelle"
[ "$(stat -c %i "$work/Ziel/zz.txt")" = "$zz_inode" ] || fail "zz.txt was copied, not renamed"
expect_day "$work/Ziel/zz.txt" 2001-02-03 "a move keeps the date"
# The copy: contents, the sources unchanged, the present date (Datum erhalten off).
expect_content "$work/Ziel/brief.txt" neu
expect_content "$work/Ziel/Baum/a.txt" a
expect_content "$work/Ziel/Baum/Unter/b.txt" b
expect_content "$work/Quelle/brief.txt" neu
expect_day "$work/Quelle/brief.txt" 2001-02-03 "the source of a copy"
for copied in brief.txt Baum/a.txt Baum/Unter/b.txt; do
  [ "$(stat -c %Y "$work/Ziel/$copied")" -ge $((started - 2)) ] \
    || fail "$copied kept the source's date ($(date -r "$work/Ziel/$copied" +%F)) although Datum erhalten was off"
done
leftover=$(find "$work/Ziel" "$work/Quelle" -name '.fenrik-*' | head -n 1)
[ -z "$leftover" ] || fail "a temporary file is left: $leftover"
dump_config "$work/dump.json"
grep -A2 '"copy": {' "$work/dump.json" | grep -qF '"keepDate": 0' \
  || fail "the saved copy rules still keep the date"
grep -A2 '"move": {' "$work/dump.json" | grep -qF '"keepDate": 1' \
  || fail "the saved move rules changed"
echo "e2e: zz.txt moved by a rename, a tree and brief.txt copied after the question; the copy rules saved"
