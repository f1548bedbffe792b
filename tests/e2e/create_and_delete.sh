#!/usr/bin/env bash
# Creating and deleting a directory as a user does it with the keyboard: from the left list
# Tab reaches the first row of action buttons; "Verz. erstellen" asks for the name, which is
# typed; Home in the list marks the new directory (filled meanwhile with files, a
# subdirectory and a link to a file beside it); "Lösche" asks, and Tab and Return answer
# "Ja". Before that, "Neuer Name" on a file whose name is no UTF-8 (End, Home mark it), answered
# with Return, must leave its name as it is: the text field gives such bytes back as U+FFFD.
# Afterwards the directory must be gone, the files beside it kept, and the saved configuration
# must still hold the buttons and the pane's path.
# Usage: create_and_delete.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Arbeit"
echo bleibt > "$work/Arbeit/bleibt.txt"
latin1=$(printf 'a\344rger.txt')  # "aärger.txt" in Latin-1: the first line, before bleibt.txt
echo alt > "$work/Arbeit/$latin1"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Verz. erstellen", "actionCode": 4},
   {"caption": "Lösche", "actionCode": 14},
   {"caption": "Neuer Name", "actionCode": 13}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Arbeit"}, {"path": "C:\\"}]}
JSON
inode_before=$(inode_of "$work/Fenrik.CFG")

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60

focus_left_list
xdotool key --clearmodifiers End Home                   # marks the first line: the Latin-1 name
sleep 0.3
to_action_button 2
xdotool key --clearmodifiers space                      # "Neuer Name"
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "no rename prompt within 30 s"
press_until_gone "$prompt" Return "Fenrik Eingabeaufforderung" || fail "Return did not close the rename prompt"
sleep 1

focus_left_list
to_action_button 0
xdotool key --clearmodifiers space                      # "Verz. erstellen"
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "no name prompt within 30 s"
type_into "$prompt" "Neuer Ordner"
press_until_gone "$prompt" Return "Fenrik Eingabeaufforderung" || fail "Return did not close the name prompt"
until_within 30 test -d "$work/Arbeit/Neuer Ordner" \
  || fail "the directory was not made within 30 s; Arbeit holds: $(ls -A "$work/Arbeit")"
# What the delete's walk then finds inside: a subdirectory of files, a hidden file and a
# link that leads out to a file that must stay.
mkdir "$work/Arbeit/Neuer Ordner/tief"
for i in $(seq 1 40); do echo x > "$work/Arbeit/Neuer Ordner/tief/f$i"; done
echo x > "$work/Arbeit/Neuer Ordner/.versteckt"
ln -s ../bleibt.txt "$work/Arbeit/Neuer Ordner/verweis"

focus_left_list
xdotool key --clearmodifiers Home                       # marks the first line: the new directory
sleep 0.3
to_action_button 1
xdotool key --clearmodifiers space                      # "Lösche"
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before deleting"
answer_yes "$ask" || fail "the question stays after Ja"
until_within 30 test ! -e "$work/Arbeit/Neuer Ordner" || fail "the directory was not deleted within 30 s"
close_and_wait 60
SESSION
run_session

[ ! -e "$work/Arbeit/Neuer Ordner" ] || fail "the new directory is still there"
expect_content "$work/Arbeit/bleibt.txt" bleibt
[ -e "$work/Arbeit/$latin1" ] || fail "the Latin-1 name was renamed: Arbeit holds $(ls -A "$work/Arbeit")"
expect_content "$work/Arbeit/$latin1" alt
[ "$(ls -A "$work/Arbeit" | wc -l)" = 2 ] || fail "the directory holds $(ls -A "$work/Arbeit")"
expect_saved_since "$inode_before"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"caption": "Verz. erstellen"' '"caption": "Lösche"' \
  '"actionCode": 14' '"caption": "Neuer Name"' '"path": "C:\\Arbeit"' '"activePane": 0'
echo "e2e: a directory made by its typed name, filled, and deleted with the keyboard, a Latin-1 name kept by the rename prompt; configuration saved"
