#!/usr/bin/env bash
# "Anzeigen" as a user reaches it: Home puts the cursor on the first line of the left list (a
# text file), the first action button opens the viewer in a window of its own. Its title says
# what it shows and from which byte: End goes to the last page, F4 to hex, Ctrl+F searches
# for a text typed into the search box, and Escape closes the viewer while the program goes
# on. A second file of 4 GiB (sparse) opens just as fast, and a file of the kernel's whose
# status says it is empty (/proc/self/maps, through a link) shows what it holds. The files are
# unchanged and the saved configuration keeps the button.
# Usage: viewer.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Texte"
for i in $(seq 1 300); do echo "Zeile $i"; done > "$work/Texte/a-brief.txt"
echo "Ziel der Suche" >> "$work/Texte/a-brief.txt"
truncate -s 4G "$work/Texte/b-gross.img"
ln -s /proc/self/maps "$work/Texte/c-maps"
sum_before=$(md5sum "$work/Texte/a-brief.txt")
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Anzeigen", "actionCode": 58}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Texte"}, {"path": "C:\\"}]}
JSON
inode_before=$(inode_of "$work/Fenrik.CFG")

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60

# The title of the viewer window, or nothing.
viewer_title() {
  local id
  id=$(xdotool search --onlyvisible --name '^Fenrik Anzeige: ' 2>/dev/null | head -n 1)
  [ -n "$id" ] && xdotool getwindowname "$id"
}
title_is() { [ "$(viewer_title)" = "$1" ]; }
expect_title() {
  until_within 20 title_is "$1" || fail "the viewer's title is \"$(viewer_title)\", not \"$1\""
}

focus_left_list
xdotool key --clearmodifiers Home
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space                      # "Anzeigen"
viewer=$(wait_for 'Fenrik Anzeige: a-brief.txt .*' 30) || fail "no viewer within 30 s"
expect_title "Fenrik Anzeige: a-brief.txt (Text UTF-8, ab Byte 0)"
xdotool windowfocus --sync "$viewer" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers End
until_within 20 sh -c "xdotool getwindowname $viewer | grep -qv 'ab Byte 0)'" \
  || fail "End did not move the viewer: $(viewer_title)"
xdotool key --clearmodifiers Home F4
expect_title "Fenrik Anzeige: a-brief.txt (Hex, ab Byte 0)"
xdotool key --clearmodifiers F4 ctrl+f
search=$(wait_for "Suchen" 20) || fail "no search box within 20 s"
type_into "$search" "ziel der"
press_until_gone "$search" Return "Suchen" || fail "Return did not start the search"
# "Ziel der Suche" is the last line: 9 lines of 8 bytes, 90 of 9 and 201 of 10 before it.
expect_title "Fenrik Anzeige: a-brief.txt (Text UTF-8, ab Byte 2892)"
press_until_gone "$viewer" Escape || fail "Escape did not close the viewer"
kill -0 "$pid" || fail "the program ended with its viewer"

focus_left_list
xdotool key --clearmodifiers End Up                     # the 4 GiB file
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space
viewer=$(wait_for 'Fenrik Anzeige: b-gross.img .*' 30) || fail "no viewer for the big file within 30 s"
expect_title "Fenrik Anzeige: b-gross.img (Hex, ab Byte 0)"
xdotool windowfocus --sync "$viewer" 2>/dev/null || true
sleep 0.3
xdotool key --clearmodifiers End
# The last page of 16-byte rows, whatever the window's height: an offset just below 4 GiB.
until_within 20 sh -c "xdotool getwindowname $viewer | grep -q 'ab Byte 42949[0-9]*)'" \
  || fail "End did not go to the end of the big file: $(viewer_title)"
press_until_gone "$viewer" Escape || fail "Escape did not close the big file's viewer"

# The program's own memory map: many lines, though its size is 0. End leaves the first page.
focus_left_list
xdotool key --clearmodifiers End
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space
viewer=$(wait_for 'Fenrik Anzeige: c-maps .*' 30) || fail "no viewer for /proc/self/maps within 30 s"
expect_title "Fenrik Anzeige: c-maps (Text UTF-8, ab Byte 0)"
xdotool windowfocus --sync "$viewer" 2>/dev/null || true
sleep 0.3
xdotool key --clearmodifiers End
until_within 20 sh -c "xdotool getwindowname $viewer | grep -qv 'ab Byte 0)'" \
  || fail "End did not move the viewer of /proc/self/maps: it shows nothing ($(viewer_title))"
press_until_gone "$viewer" Escape || fail "Escape did not close the viewer of /proc/self/maps"
close_and_wait 60
SESSION
run_session

[ "$(md5sum "$work/Texte/a-brief.txt")" = "$sum_before" ] || fail "the viewed file changed"
[ "$(stat -c %s "$work/Texte/b-gross.img")" = 4294967296 ] || fail "the big file changed its size"
[ "$(readlink "$work/Texte/c-maps")" = /proc/self/maps ] || fail "the link changed"
expect_saved_since "$inode_before"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"caption": "Anzeigen"' '"actionCode": 58' '"path": "C:\\Texte"'
echo "e2e: the viewer shows a text file, goes to its end, to hex, finds a text and closes with Escape; a 4 GiB file opens too, and /proc/self/maps shows its lines; configuration saved"
