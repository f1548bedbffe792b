#!/usr/bin/env bash
# A close request while a walk runs: "Kopiere" copies many files with its progress window up,
# and the window is asked to close meanwhile. The walk goes on to its end (every file is
# copied), the window stays while it runs, and then the program closes as at any close, with
# Fenrik.CFG saved.
# Usage: close_during_walk.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
count=20000
mkdir -p "$work/Quelle" "$work/Ziel"
(cd "$work/Quelle" && for i in $(seq "$count"); do echo "$i" > "datei$i.txt"; done)
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[{"caption": "Kopiere", "actionCode": 11}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "C:\\Ziel"}]}
JSON
saved=$(inode_of "$work/Fenrik.CFG")

cat > "$work/session.sh" <<SESSION
count=$count
SESSION
cat >> "$work/session.sh" <<'SESSION'
copied() { find "$work/Ziel" -name 'datei*' | wc -l; }
start_fenrik
reach_main_window 60

focus_left_list
keys Home shift+End                                    # every line
to_action_button 0
xdotool key --clearmodifiers space                     # "Kopiere"
progress=$(wait_for "Fenrik - Information" 60) || fail "no progress window within 60 s ($(copied) copied)"
send_close "during the walk"
sleep 0.3
if shown "$progress"; then
  shown "$main" || fail "the window went while the walk still ran"
fi
gone_within "$main" 120 || fail "the window stayed after the walk: the close request was lost"
await_end 60
[ "$(copied)" -eq "$count" ] || fail "the walk was cut short: $(copied) of $count files copied"
SESSION
run_session
expect_saved_since "$saved"
[ -z "$(find "$work/Ziel" -name '.*' -print -quit)" ] || fail "a temporary file was left in Ziel"
echo "e2e: a close during the copy came once the walk was done; every file copied, the file saved"
