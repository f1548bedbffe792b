#!/usr/bin/env bash
# A directory that cannot be read in the real program: "Kopiere" copies the marked C:\Quelle\baum
# (a.txt, and zu of mode 000 holding drin.txt) and z.txt into C:\Ziel. The report for zu is
# answered "Überspringen" (Tab from "Wiederholen", then Return); afterwards a.txt and z.txt are
# copied (the walk went on) and nothing of zu. Then "Lösche" on the same lines: the report
# for zu is answered "Überspringen" again, a.txt and z.txt go, and no question follows about
# zu or baum, which hold what was passed by (both stay). Last "Suche ges. Disk" for a name
# that is nowhere: it asks nothing about zu, and at the end one report says that a directory
# could not be searched. Mode 000 stops only another user than root, so run as root the
# program runs as nobody; where that cannot be, the test is skipped.
# Usage: unreadable_skip.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv > /dev/null && getent passwd nobody > /dev/null || {
    echo "SKIP: no user nobody to run as"; exit 77; }
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  "${as_user[@]}" test -x "$fenrik" || { echo "SKIP: nobody cannot run $fenrik"; exit 77; }
fi
mkdir -p "$work/Quelle/baum/zu" "$work/Ziel"
echo a > "$work/Quelle/baum/a.txt"
echo drin > "$work/Quelle/baum/zu/drin"
echo z > "$work/Quelle/z.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopiere", "actionCode": 11}, {"caption": "Lösche", "actionCode": 14},
   {"caption": "Suche ges. Disk", "actionCode": 41}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "C:\\Ziel"}]}
JSON
if [ "${#as_user[@]}" -gt 0 ]; then
  chmod 755 "$work"
  chown -R nobody "$work"
fi
chmod 000 "$work/Quelle/baum/zu"
export as_user_line="${as_user[*]}"

cat > "$work/session.sh" <<'SESSION'
mkdir -m 700 -p "$PWD/runtime"
[ -z "$as_user_line" ] || chown nobody "$PWD/runtime"
# shellcheck disable=SC2086
$as_user_line env HOME="$PWD" XDG_RUNTIME_DIR="$PWD/runtime" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" "$fenrik" >> "$PWD/fenrik.log" 2>&1 &
pid=$!
reach_main_window 60

focus_left_list
xdotool key --clearmodifiers Home shift+End             # every line
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopiere"
error=$(wait_for "Fehler" 30) || fail "no report within 30 s for the directory zu"
xdotool windowfocus --sync "$error" 2>/dev/null || true
sleep 0.5
keys Tab Return                                         # "Überspringen"
name_gone_within "Fehler" 10 || fail "the report stays after Überspringen"
until_within 30 grep -q z "$work/Ziel/z.txt" 2>/dev/null \
  || fail "z.txt was not copied within 30 s: the walk did not go on"
[ -z "$(visible "Fehler")" ] || fail "a second report came after Überspringen"

focus_left_list
xdotool key --clearmodifiers Home shift+End             # every line again
sleep 0.3
to_action_button 1
xdotool key --clearmodifiers space                      # "Lösche"
ask=$(wait_for "Fenrik Systemmeldung" 30) || fail "no question within 30 s before deleting"
answer_yes "$ask" || fail "the question stays after Ja"
error=$(wait_for "Fehler" 30) || fail "no report within 30 s for zu while deleting"
xdotool windowfocus --sync "$error" 2>/dev/null || true
sleep 0.5
keys Tab Return                                         # "Überspringen"
name_gone_within "Fehler" 10 || fail "the delete's report stays after Überspringen"
until_within 30 test ! -e "$work/Quelle/z.txt" || fail "z.txt was not deleted within 30 s"
sleep 2
[ -z "$(visible "Fehler")" ] || fail "a question came after Überspringen about what holds zu"

focus_left_list
to_action_button 2
xdotool key --clearmodifiers space                      # "Suche ges. Disk"
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "no prompt for the pattern within 30 s"
type_into "$prompt" "nirgends.txt" 50
sleep 0.3
xdotool key --clearmodifiers Return
report=$(wait_for "Fenrik-Information" 30) \
  || fail "no report within 30 s that a directory could not be searched"
[ -z "$(visible "Fehler")" ] || fail "the search asked about the directory it cannot read"
press_enter_on "$report" "Fenrik-Information" || fail "Enter did not close the search's report"
close_and_wait 60
SESSION
run_session

chmod 755 "$work/Quelle/baum/zu"
expect_content "$work/Ziel/baum/a.txt" a
expect_content "$work/Ziel/z.txt" z
[ ! -e "$work/Ziel/baum/zu/drin" ] || fail "the unreadable directory was copied after all"
expect_content "$work/Quelle/baum/zu/drin" drin
[ ! -e "$work/Quelle/baum/a.txt" ] || fail "the delete did not go on past zu"
echo "e2e: Überspringen passed the directory that cannot be read; the copy and the delete went on, the delete asked nothing about what holds it, and a search that found nothing said once that a directory could not be searched"
