#!/usr/bin/env bash
# A double click (Enter) on a file that no button claims opens it with the desktop's default
# application: xdg-open, here a stand-in first on PATH that records its arguments, gets the
# file's host path as its one argument, without a shell. A file a button claims still goes to
# that button's program. When xdg-open finds no application (it ends with status 3), the user
# is told. The saved Fenrik.CFG keeps the button.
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
# the session asks for.
cat > "$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
for argument in "$@"; do printf '%s\0' "$argument"; done >> "$OPENER_RECORD"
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

cat > "$work/session.sh" <<'SESSION'
opened_count() { [ -f "$work/opened" ] && tr -cd '\0' < "$work/opened" | wc -c || echo 0; }
recorded() { [ -f "$work/record" ]; }
start_window_manager

# The image: no button claims it, so xdg-open opens it.
start_fenrik PATH="$work/bin:$PATH" OPENER_RECORD="$work/opened" FENRIK_RECORD_FILE="$work/record"
reach_main_window 60
focus_left_list
keys Home Return
until_within 30 test "$(opened_count)" -ge 1 || fail "Enter on the image started no xdg-open within 30 s"
# The letter: the button claims it, xdg-open is not asked.
keys Down Return
until_within 30 recorded || fail "Enter on the letter did not start the button's program"
sleep 1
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
[ ! -e "$work/PWNED" ] && [ ! -e "$work/Daten/PWNED" ] || fail "a shell ran the name"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"caption": "Zeigen"' '"extensions": "txt"'
echo "e2e: an unclaimed file went to xdg-open, a claimed one to its button, a failure was told"
