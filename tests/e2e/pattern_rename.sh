#!/usr/bin/env bash
# "Umbenennen nach Muster" as a user reaches it: in the left list Home and Shift+End mark every
# line, the first action button opens the dialog. A target that gives two files one name is
# refused with a box (Return closes it) and nothing is renamed; then the target
# "Bild [N2].jpg" with the mask "*.jpeg" renames the two pictures and leaves the text file. A
# second run over two files whose names are each other's swapped ("[E].[B]") must end with
# both renamed through a temporary name. The saved configuration keeps the button.
# Usage: pattern_rename.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Fotos" "$work/Tausch"
echo eins > "$work/Fotos/Urlaub1.jpeg"
echo zwei > "$work/Fotos/Urlaub2.jpeg"
echo text > "$work/Fotos/notiz.txt"
echo links > "$work/Tausch/links.rechts"
echo rechts > "$work/Tausch/rechts.links"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Muster", "actionCode": 60}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Fotos"}, {"path": "C:\\Tausch"}]}
JSON
inode_before=$(inode_of "$work/Fenrik.CFG")

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60

mark_all_and_open() {
  xdotool key --clearmodifiers Home shift+End
  sleep 0.3
  to_action_button 0
  xdotool key --clearmodifiers space
  dialog=$(wait_for "Umbenennen nach Muster" 30) || fail "no rename dialog within 30 s"
}

focus_left_list
mark_all_and_open
type_into --clear "$dialog" "gleich.jpg"      # the target field has the focus
xdotool key --clearmodifiers shift+Tab
sleep 0.2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "*.jpeg"
sleep 0.3
xdotool key --clearmodifiers Return
close_box_with_enter "Fenrik Fehlermeldung" 30 "refusal of two files onto one name"
[ -e "$work/Fotos/Urlaub1.jpeg" ] && [ -e "$work/Fotos/Urlaub2.jpeg" ] \
  || fail "a refused pattern renamed something: $(ls -A "$work/Fotos")"
shown "$dialog" || fail "the dialog closed with the refusal"
xdotool key --clearmodifiers Tab               # back to the target field
sleep 0.2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "Bild [N2].jpg"
sleep 0.3
press_until_gone "$dialog" Return "Umbenennen nach Muster" || fail "Return did not rename"
until_within 30 test -e "$work/Fotos/Bild 02.jpg" \
  || fail "not renamed within 30 s; Fotos holds: $(ls -A "$work/Fotos")"

# The right pane: Tab from the left list.
focus_left_list
xdotool key --clearmodifiers Tab
sleep 0.3
xdotool key --clearmodifiers Home shift+End
sleep 0.3
keys Tab Tab Tab
xdotool key --clearmodifiers space
dialog=$(wait_for "Umbenennen nach Muster" 30) || fail "no rename dialog for the right pane within 30 s"
type_into --clear "$dialog" "[E].[B]"
xdotool key --clearmodifiers shift+Tab         # the mask is still "*.jpeg" from the first run
sleep 0.2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "*"
sleep 0.3
press_until_gone "$dialog" Return "Umbenennen nach Muster" || fail "Return did not swap"
until_within 30 grep -qx rechts "$work/Tausch/links.rechts" \
  || fail "not swapped within 30 s; Tausch holds: $(ls -A "$work/Tausch")"
close_and_wait 60
SESSION
run_session

expect_content "$work/Fotos/Bild 01.jpg" eins
expect_content "$work/Fotos/Bild 02.jpg" zwei
expect_content "$work/Fotos/notiz.txt" text
[ "$(ls -A "$work/Fotos" | wc -l)" = 3 ] || fail "Fotos holds $(ls -A "$work/Fotos")"
expect_content "$work/Tausch/links.rechts" rechts
expect_content "$work/Tausch/rechts.links" links
[ "$(ls -A "$work/Tausch" | wc -l)" = 2 ] || fail "a temporary name is left: $(ls -A "$work/Tausch")"
expect_saved_since "$inode_before"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"caption": "Muster"' '"actionCode": 60' '"path": "C:\\Fotos"'
echo "e2e: rename by pattern refuses a collision, renames by counter and swaps two names; configuration saved"
