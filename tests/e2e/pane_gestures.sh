#!/usr/bin/env bash
# The everyday gestures on the panes, under a window manager: Enter in a path field loads the
# typed directory and leaves the keyboard in the field (a host path typed there turns into its
# DOS form, which the next typing extends); Backspace in a list goes up, with the cursor on
# the directory left, so that Enter goes back into it; a click into the empty part of a list
# makes its pane active, and the next command then acts there. The disk and the saved
# Fenrik.CFG show each step.
# Usage: pane_gestures.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands openbox xprop

new_work
mkdir -p "$work/Aaa" "$work/Daten/Unter" "$work/Leer"
echo inhalt > "$work/Daten/brief.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Gesten", "actionButtons": [[
   {"caption": "Verz. erstellen", "actionCode": 4}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\\\Daten\\\\Unter"}, {"path": "C:\\\\Leer"}]}
JSON
inode_before=$(inode_of "$work/Fenrik.CFG")

cat > "$work/session.sh" <<'SESSION'
start_window_manager
start_fenrik
reach_main_window 60
xdotool windowfocus --sync "$main" 2>/dev/null || true

# The right path field: a host path and Enter, then "\Unter" typed on and Enter again. Only a
# load that turned the field into "C:\Daten" and kept the keyboard there gives C:\Daten\Unter.
click_at 450 45
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "$work/Daten"
keys Return
xdotool type --delay 30 '\Unter'
keys Return

# The left list (the click into its empty part activates it): up twice to C:\, where the
# cursor stands on Daten (not the first line: Aaa is), and Enter goes back into Daten.
focus_left_list
keys BackSpace BackSpace Return

# A click into the empty right list makes the right pane active: the new directory is made
# there. From the right list, Tab passes the two rows of path buttons to the action buttons.
click_at 450 220
sleep 0.5
keys Tab Tab Tab space
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "no name prompt within 30 s"
type_into "$prompt" "Neu"
press_until_gone "$prompt" Return "Fenrik Eingabeaufforderung" || fail "Return did not close the name prompt"
until_within 30 test -d "$work/Daten/Unter/Neu" \
  || fail "the directory was not made in the right pane (C:\\Daten\\Unter) within 30 s; Daten holds: $(ls -A "$work/Daten")"
close_and_wait 60
kill "$manager" 2>/dev/null
SESSION
run_session

[ ! -e "$work/Daten/Neu" ] && [ ! -e "$work/Leer/Neu" ] || fail "a directory was made in the wrong pane"
expect_saved_since "$inode_before"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"activePane": 1'
# The panes' paths, left then right.
paths=$(sed -n '/"panes"/,$p' "$work/dump.json" | grep -o '"path": "[^"]*"' | tr '\n' ' ')
[ "$paths" = '"path": "C:\\Daten" "path": "C:\\Daten\\Unter" ' ] \
  || fail "the panes were saved as $paths, expected C:\\Daten (Backspace twice, Enter) and C:\\Daten\\Unter (Enter in the field twice)"
echo "e2e: Enter in a path field, Backspace and Enter in a list, a click into an empty list"
