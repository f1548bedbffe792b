#!/usr/bin/env bash
# A double click (Enter) on a file that no button claims opens it with the desktop's default
# application: xdg-open, here a stand-in first on PATH that records its arguments, gets the
# file's host path as its one argument, without a shell. A file a button claims still goes to
# that button's program. When xdg-open finds no application (it ends with status 3), the user
# is told, also when that verdict comes seconds later: meanwhile the window takes input. A
# program closed while an xdg-open still runs ends as usual. The disk and the saved Fenrik.CFG
# are as they were.
# Usage: open_with_default.sh FENRIK CLOSE-WINDOW FENRIK-TOOL RECORD-ARGS
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool helper -- "$@"
need_commands openbox xprop

new_work
mkdir -p "$work/Daten" "$work/bin"
target='bild mit $(touch PWNED) ;.png'
echo png > "$work/Daten/$target"
echo brief > "$work/Daten/zz-brief.txt"
# The stand-in: each call appends its arguments, each ended by NUL, then ends with the status
# the session asks for; with OPENER_HOLD, only after two seconds and once that file exists.
# Its end is noted in OPENER_RECORD.ended.
cat > "$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
for argument in "$@"; do printf '%s\0' "$argument"; done >> "$OPENER_RECORD"
if [ -n "${OPENER_HOLD:-}" ]; then
  sleep 2
  while [ ! -e "$OPENER_HOLD" ]; do sleep 0.1; done
fi
echo ended >> "$OPENER_RECORD.ended"
exit "${OPENER_STATUS:-0}"
OPENER
chmod +x "$work/bin/xdg-open"
write_ini C="$work"
build_config <<JSON
{"banks": [{"name": "Start", "actionButtons": [[
   {"caption": "Zeigen", "actionCode": 18, "commandTemplate": "$helper #D", "extensions": "txt",
    "switches": {"PassOneFile": 1}}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\\\Daten"}, {"path": "C:\\\\"}]}
JSON

"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump-before.json" || fail "config-dump failed"

cat > "$work/session.sh" <<'SESSION'
opened_count() { [ -f "$work/opened" ] && tr -cd '\0' < "$work/opened" | wc -c || echo 0; }
# Whether the stand-in recording into $1 was called (it gets one argument), and has ended, at
# least $2 times.
calls_at_least() { [ -f "$1" ] && [ "$(tr -cd '\0' < "$1" | wc -c)" -ge "$2" ]; }
ends_at_least() { [ -f "$1.ended" ] && [ "$(wc -l < "$1.ended")" -ge "$2" ]; }
# End Return on the list until the letter's button has recorded into $1: keys that come while
# the window awaits an opener's first verdict are dropped.
letter_taken() { keys End Return; sleep 0.3; [ -f "$1" ]; }
start_window_manager

# The image: no button claims it, so xdg-open opens it.
start_fenrik PATH="$work/bin:$PATH" OPENER_RECORD="$work/opened" FENRIK_RECORD_FILE="$work/record"
reach_main_window 60
focus_left_list
keys Home Return
until_within 30 calls_at_least "$work/opened" 1 || fail "Enter on the image started no xdg-open within 30 s"
# The letter: the button claims it, xdg-open is not asked.
until_within 30 ends_at_least "$work/opened" 1 || fail "the first xdg-open did not end"
until_within 60 letter_taken "$work/record" || fail "Enter on the letter did not start the button's program"
[ "$(opened_count)" = 1 ] || fail "xdg-open was asked again: $(tr '\0' ' ' < "$work/opened")"
[ -z "$(visible "Fenrik Fehlermeldung")" ] || fail "a message came though xdg-open opened the file"
close_and_wait 60

# No application: the user is told.
start_fenrik PATH="$work/bin:$PATH" OPENER_RECORD="$work/opened-again" OPENER_STATUS=3
reach_main_window 60
focus_left_list
keys Home Return
close_box_with_enter "Fenrik Fehlermeldung" 30 "message that no application was found"
close_and_wait 60

# No application, told after more than two seconds; the window takes input meanwhile. Then an
# xdg-open that still runs when the program is closed.
start_fenrik PATH="$work/bin:$PATH" OPENER_RECORD="$work/opened-late" OPENER_STATUS=3 \
  OPENER_HOLD="$work/release" FENRIK_RECORD_FILE="$work/record-late"
reach_main_window 60 "late verdict"
focus_left_list
keys Home Return
until_within 30 calls_at_least "$work/opened-late" 1 || fail "late verdict: no xdg-open within 30 s"
until_within 60 letter_taken "$work/record-late" || fail "late verdict: the window took no input while xdg-open ran"
[ -z "$(visible "Fenrik Fehlermeldung")" ] || fail "late verdict: a message before xdg-open ended"
touch "$work/release"
until_within 30 ends_at_least "$work/opened-late" 1 || fail "late verdict: xdg-open did not end"
close_box_with_enter "Fenrik Fehlermeldung" 30 "late message that no application was found"
rm "$work/release"
focus_left_list
keys Home Return
until_within 30 calls_at_least "$work/opened-late" 2 || fail "late verdict: the second xdg-open did not start"
close_and_wait 60
touch "$work/release"
until_within 30 ends_at_least "$work/opened-late" 2 || fail "the xdg-open left running did not end"
kill "$manager" 2>/dev/null
SESSION
run_session

mapfile -d '' opened < "$work/opened"
[ "${#opened[@]}" = 1 ] && [ "${opened[0]}" = "$work/Daten/$target" ] \
  || fail "xdg-open got '${opened[*]}', expected the one argument '$work/Daten/$target'"
mapfile -d '' fields < "$work/record"
[ "${fields[3]:-}" = "$work/Daten/zz-brief.txt" ] || fail "the button's program got '${fields[*]}'"
mapfile -d '' again < "$work/opened-again"
[ "${again[0]:-}" = "$work/Daten/$target" ] || fail "the second xdg-open got '${again[*]}'"
mapfile -d '' late < "$work/opened-late"
[ "${late[0]:-}" = "$work/Daten/$target" ] || fail "the late xdg-open got '${late[*]}'"
mapfile -d '' fields < "$work/record-late"
[ "${fields[3]:-}" = "$work/Daten/zz-brief.txt" ] || fail "late verdict: the button got '${fields[*]}'"
[ ! -e "$work/PWNED" ] && [ ! -e "$work/Daten/PWNED" ] || fail "a shell ran the name"
[ "$(ls -A "$work/Daten")" = "$target"$'\n'"zz-brief.txt" ] \
  || fail "the directory changed: $(ls -A "$work/Daten")"
expect_content "$work/Daten/$target" png
dump_config "$work/dump.json"
diff "$work/dump-before.json" "$work/dump.json" >&2 || fail "the saved Fenrik.CFG changed"
echo "e2e: an unclaimed file went to xdg-open, a claimed one to its button, a failure was told, also a late one"
