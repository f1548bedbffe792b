#!/usr/bin/env bash
# Configuring as a new user does it, under a window manager: "Config" switches the
# configuration mode on, the next button clicked opens "Button konfigurieren", and choosing its
# Typ by keyboard while the Name is empty names the button after the action. The new button
# then works: it makes a directory in the active pane. The disk and the saved Fenrik.CFG show
# the button with its name.
# Usage: configure_button.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands openbox xprop

new_work
mkdir -p "$work/Daten"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Neu", "actionButtons": [[{"caption": "Config", "actionCode": 1}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\\\Daten"}, {"path": "C:\\\\"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
start_window_manager
start_fenrik
reach_main_window 60
focus_left_list
to_action_button 0
keys space                                   # "Config": the configuration mode
keys Right space                             # the empty button next to it
dialog=$(wait_for "Button konfigurieren" 30) || fail "no \"Button konfigurieren\" within 30 s"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
# The Name field has the focus; Tab goes to the Typ list, where typing chooses.
keys Tab
xdotool type --delay 40 "Verz. e"
sleep 0.5
press_until_gone "$dialog" Return || fail "Return did not close \"Button konfigurieren\""
# The focus is back on the new button: it makes a directory.
xdotool windowfocus --sync "$main" 2>/dev/null || true
keys space
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "the new button asked for no name within 30 s"
type_into "$prompt" "Neu"
press_until_gone "$prompt" Return "Fenrik Eingabeaufforderung" || fail "Return did not close the name prompt"
until_within 30 test -d "$work/Daten/Neu" || fail "the new button made no directory within 30 s"
close_and_wait 60
kill "$manager" 2>/dev/null
SESSION
run_session

# (Saved twice, after the dialog and at the close: the file's inode may come back, so the
# dump is what shows the save.)
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"caption": "Config"' '"caption": "Verz. erstellen"' '"actionCode": 4'
echo "e2e: the configuration mode configured an empty button, named after its Typ, which then worked"
