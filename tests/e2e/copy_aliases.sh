#!/usr/bin/env bash
# A directory copied into itself by another way, in the real program: D: is the directory
# C:\Quelle itself, and the right pane shows D:\Baum\Unter, which is C:\Quelle\Baum\Unter.
# From the left list Home and Shift+End mark every line (Baum, brief.txt) and "Kopiere" copies:
# Baum is refused with a message (Return closes it), brief.txt is copied.
# Afterwards Baum holds only what it held before (no copy of itself below Unter), brief.txt is in
# Unter, no temporary file is left, and the saved configuration holds both panes.
# Usage: copy_aliases.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Quelle/Baum/Unter"
echo a > "$work/Quelle/Baum/a.txt"
echo b > "$work/Quelle/Baum/Unter/b.txt"
echo brief > "$work/Quelle/brief.txt"
write_ini C="$work" D="$work/Quelle"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopiere", "actionCode": 11}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "D:\\Baum\\Unter"}]}
JSON
before=$(cd "$work/Quelle/Baum" && find . | sort)

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60

focus_left_list
xdotool key --clearmodifiers Home shift+End             # every line: Baum, brief.txt
sleep 0.3
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopiere"
close_box_with_enter "Fenrik Fehlermeldung" 30 "error message refusing Baum"
until_within 30 test -e "$work/Quelle/Baum/Unter/brief.txt" || fail "brief.txt was not copied within 30 s"
close_and_wait 60
SESSION
run_session

after=$(cd "$work/Quelle/Baum" && find . | sort)
expected=$(printf '%s\n./Unter/brief.txt' "$before" | sort)
[ "$after" = "$expected" ] || fail "Baum holds: $after; expected: $expected"
expect_content "$work/Quelle/Baum/Unter/brief.txt" brief
expect_content "$work/Quelle/brief.txt" brief
leftover=$(find "$work/Quelle" -name '.fenrik-*' | head -n 1)
[ -z "$leftover" ] || fail "a temporary file is left: $leftover"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"path": "C:\\Quelle"' '"path": "D:\\Baum\\Unter"'
echo "e2e: a directory copied into itself through a second drive letter is refused, the file after it copied; configuration saved"
