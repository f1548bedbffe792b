#!/usr/bin/env bash
# "Vergleiche" as a user reaches it: the first action button opens the dialog, Space turns
# "Inhalt vergleichen" on and Return starts; the box with the counts is closed with Enter. The
# marks it leaves are then used: the next button, "Kopiere", copies what it marked in the left
# pane into the right one and asks before it replaces the file whose bytes differ (Tab and
# Return answer "Ja"). Afterwards the file missing on the right and the file of other content
# are copied, the equal file was not touched, and the saved configuration keeps the buttons.
# Usage: compare_panes.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Links" "$work/Rechts"
for side in Links Rechts; do
  echo abc > "$work/$side/gleich.txt"
  touch -d '2020-05-06 07:08:10' "$work/$side/gleich.txt"
done
echo xyz > "$work/Links/inhalt.txt"
echo xyq > "$work/Rechts/inhalt.txt"
touch -d '2020-05-06 07:08:10' "$work/Links/inhalt.txt" "$work/Rechts/inhalt.txt"
echo l > "$work/Links/nur-links.txt"
echo r > "$work/Rechts/nur-rechts.txt"
same_inode=$(inode_of "$work/Rechts/gleich.txt")
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Vergleiche", "actionCode": 59},
   {"caption": "Kopiere", "actionCode": 11}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Links"}, {"path": "C:\\Rechts"}]}
JSON
inode_before=$(inode_of "$work/Fenrik.CFG")

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60

focus_left_list
to_action_button 0
xdotool key --clearmodifiers space                      # "Vergleiche"
dialog=$(wait_for "Vergleiche" 30) || fail "no compare dialog within 30 s"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers space                      # "Inhalt vergleichen" on
sleep 0.3
press_until_gone "$dialog" Return "Vergleiche" || fail "Return did not start the comparison"
close_box_with_enter "Fenrik-Information" 30 "box with the counts"
xdotool windowfocus --sync "$main" 2>/dev/null || true
sleep 0.5
keys Right space                                        # "Kopiere", with the focus back on the row
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before replacing inhalt.txt"
answer_yes "$ask" || fail "the question stays after Ja"
until_within 30 grep -qx xyz "$work/Rechts/inhalt.txt" \
  || fail "inhalt.txt was not replaced within 30 s: it holds $(cat "$work/Rechts/inhalt.txt")"
until_within 30 test -e "$work/Rechts/nur-links.txt" || fail "nur-links.txt was not copied within 30 s"
close_and_wait 60
SESSION
run_session

expect_content "$work/Rechts/nur-links.txt" l
expect_content "$work/Rechts/inhalt.txt" xyz
expect_content "$work/Rechts/nur-rechts.txt" r
[ "$(inode_of "$work/Rechts/gleich.txt")" = "$same_inode" ] || fail "the equal file was copied: it was marked"
expect_content "$work/Links/inhalt.txt" xyz
expect_saved_since "$inode_before"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"caption": "Vergleiche"' '"actionCode": 59' '"path": "C:\\Rechts"'
echo "e2e: the comparison by content marked the missing and the changed file, which a copy then took over; configuration saved"
