#!/usr/bin/env bash
# "Papierkorb" as a user runs it with the keyboard: Home and Shift+Down mark a directory and
# a file in the left list, the action button asks, Tab and Return answer "Ja". Both must then
# be in the home trash ($XDG_DATA_HOME/Trash) with the info files the desktop's trash reads
# (original path percent-encoded, the deletion date), the directory's size in the trash's
# cache, and the unmarked file must stay where it was.
# Usage: trash.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Arbeit/Alte Briefe/2026" "$work/data"
echo eins > "$work/Arbeit/Alte Briefe/2026/eins.txt"
echo Brief > "$work/Arbeit/Brief 1.txt"
echo bleibt > "$work/Arbeit/bleibt.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Papierkorb", "actionCode": 57}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Arbeit"}, {"path": "C:\\"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
start_fenrik XDG_DATA_HOME="$PWD/data"
reach_main_window 60

focus_left_list
xdotool key --clearmodifiers Home shift+Down            # "Alte Briefe" and "Brief 1.txt"
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space                      # "Papierkorb"
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before trashing"
answer_yes "$ask" || fail "the question stays after Ja"
until_within 30 test ! -e "$PWD/Arbeit/Brief 1.txt" || fail "the file was not trashed within 30 s"
close_and_wait 60
SESSION
run_session

trash="$work/data/Trash"
[ ! -e "$work/Arbeit/Alte Briefe" ] || fail "the directory is still in Arbeit"
expect_content "$work/Arbeit/bleibt.txt" bleibt
expect_content "$trash/files/Brief 1.txt" Brief
expect_content "$trash/files/Alte Briefe/2026/eins.txt" eins
date_line='^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$'
for name in "Brief 1.txt" "Alte Briefe"; do
  info="$trash/info/$name.trashinfo"
  [ -f "$info" ] || fail "no info file for $name: info holds $(ls -A "$trash/info")"
  [ "$(sed -n 1p "$info")" = "[Trash Info]" ] || fail "$info: $(cat "$info")"
  [ "$(sed -n 2p "$info")" = "Path=$work/Arbeit/${name// /%20}" ] || fail "$info: $(cat "$info")"
  sed -n 3p "$info" | grep -Eq "$date_line" || fail "$info: $(cat "$info")"
done
grep -Eq '^5 [0-9]+ Alte%20Briefe$' "$trash/directorysizes" \
  || fail "directorysizes holds: $(cat "$trash/directorysizes" 2>/dev/null)"
[ "$(ls -A "$trash/files" | wc -l)" = 2 ] || fail "the trash holds $(ls -A "$trash/files")"
echo "e2e: a marked directory and file moved to the home trash with their info files, the unmarked file kept"
