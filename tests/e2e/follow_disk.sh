#!/usr/bin/env bash
# The panes follow the disk, under a window manager: Home marks a.txt in the left list; then a
# shell creates neu.txt and deletes b_weg.txt while Fenrik shows the directory. "Kopiere" must
# then copy the marked a.txt alone (the mark survived the update), and "Papierkorb" on every
# line (Home, Shift+End) must find neu.txt listed and b_weg.txt gone: the trash receives
# exactly a.txt, neu.txt and z.txt, and no error is reported. Then the shell deletes the shown
# directory and makes it anew with a file, and a second file a moment later: both are listed.
# Last the pane enters a subdirectory that the shell then deletes for good: the pane goes back
# up to its parent, where "Kopiere" finds the parent's file, and the saved Fenrik.CFG keeps the
# parent.
# Usage: follow_disk.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands openbox xprop

new_work
mkdir -p "$work/Arbeit" "$work/Ziel" "$work/data"
for name in a.txt b_weg.txt z.txt; do echo "$name" > "$work/Arbeit/$name"; done
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopiere", "actionCode": 11},
   {"caption": "Papierkorb", "actionCode": 57}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Arbeit"}, {"path": "C:\\Ziel"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
openbox > openbox.log 2>&1 &
manager=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
start_fenrik XDG_DATA_HOME="$PWD/data"
reach_main_window 60

focus_left_list
xdotool key --clearmodifiers End Home                   # marks the first line: a.txt
sleep 0.3
echo neu > "$PWD/Arbeit/neu.txt"                        # another program changes the directory
rm "$PWD/Arbeit/b_weg.txt"
sleep 1.5
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopiere"
until_within 30 test -e "$PWD/Ziel/a.txt" || fail "the marked a.txt was not copied within 30 s; windows: $(for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$w"; done | tr "\n" "|")"
sleep 1
[ "$(ls -A "$PWD/Ziel")" = a.txt ] || fail "Ziel holds $(ls -A "$PWD/Ziel"): the marks were not kept"

focus_left_list
xdotool key --clearmodifiers Home shift+End             # every line
sleep 0.3
to_action_button 1
xdotool key --clearmodifiers space                      # "Papierkorb"
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before trashing"
answer_yes "$ask" || fail "the question stays after Ja"
until_within 30 test ! -e "$PWD/Arbeit/neu.txt" || fail "neu.txt was not trashed within 30 s: it was not listed"
sleep 1
[ -z "$(visible Fehler)" ] || fail "an error was reported: b_weg.txt was still listed"

# The shown directory deleted and made anew (as a build does): the pane follows the new one.
rm -rf "$PWD/Arbeit" && mkdir "$PWD/Arbeit" && echo x > "$PWD/Arbeit/spaet.txt"
sleep 1.5
echo y > "$PWD/Arbeit/spaeter.txt"                      # reported by the new directory only
sleep 1.5
focus_left_list
xdotool key --clearmodifiers Home shift+End
sleep 0.3
to_action_button 1
xdotool key --clearmodifiers space                      # "Papierkorb"
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before trashing again"
answer_yes "$ask" || fail "the second question stays after Ja"
until_within 30 test ! -e "$PWD/Arbeit/spaeter.txt" \
  || fail "spaeter.txt was not trashed within 30 s: the new directory was not followed"

# The pane goes into Tief; the shell deletes Tief for good: the pane shows Arbeit again, where
# "Kopiere" on its first line copies oben.txt.
mkdir "$PWD/Arbeit/Tief" && echo t > "$PWD/Arbeit/Tief/t.txt"
sleep 1.5
focus_left_list
keys Home Return                                        # into Tief
sleep 1
echo o > "$PWD/Arbeit/oben.txt"
rm -rf "$PWD/Arbeit/Tief"
sleep 2.5
focus_left_list
xdotool key --clearmodifiers Home                       # marks the first line: oben.txt
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopiere"
until_within 30 test -e "$PWD/Ziel/oben.txt" \
  || fail "oben.txt was not copied within 30 s: the pane did not go up from the deleted Tief"
close_and_wait 60
kill "$manager" 2>/dev/null || true
SESSION
run_session

[ "$(ls "$work/data/Trash/files" | tr '\n' ' ')" = "a.txt neu.txt spaet.txt spaeter.txt z.txt " ] \
  || fail "the trash holds $(ls -A "$work/data/Trash/files")"
[ "$(ls -A "$work/Arbeit")" = oben.txt ] || fail "Arbeit holds $(ls -A "$work/Arbeit")"
# The saved file keeps the directory the pane went to, not the one that was deleted.
dump_config "$work/after.json"
expect_in_dump "$work/after.json" '"C:\\Arbeit"'
! grep -q Tief "$work/after.json" || { cat "$work/after.json" >&2; fail "the saved file names the deleted Tief"; }
echo "e2e: a file made and one deleted by a shell appear and vanish in the shown pane, the mark kept; a directory made anew is followed; one deleted for good is left for its parent"
