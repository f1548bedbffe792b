#!/usr/bin/env bash
# "Abbruch" in the middle of a large file, in the real program under a window manager
# (openbox): a file of 3 GiB is copied onto an older file of the same name (the copy set
# replaces without asking). While its bytes go over, the progress window is given the keyboard
# and its "Abbruch" pressed: within 200 ms the program must hold no file of the target
# directory open any more (the copy has ended), the old target must hold what it held, nothing
# of the copy may be left, and the file stays marked for another try.
# Usage: copy_abort.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands openbox xprop fallocate

new_work
mkdir -p "$work/Daten" "$work/Ziel"
# Allocated, not sparse: the copy moves every byte.
fallocate -l 3G "$work/Daten/gross.bin" || fail "no room for a file of 3 GiB in $work"
echo "die alte Fassung" > "$work/Ziel/gross.bin"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopiere", "actionCode": 11}]]}],
 "copyParams": {"copy": {"askSame": 0, "skipSame": 0}},
 "activePane": 0,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\Ziel"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
# Whether the program holds a file of the target directory open: the copy's pending file.
copy_open() { ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF -- "$work/Ziel/"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

openbox > openbox.log 2>&1 &
manager=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
start_fenrik
reach_main_window 60

focus_left_list
keys Home space                                         # gross.bin marked
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopiere"
until_within 20 copy_open || fail "the copy did not begin within 20 s"
progress=$(wait_for "Fenrik - Information" 10) || fail "no progress window during the copy"
xdotool windowactivate --sync "$progress" 2>/dev/null || xdotool windowfocus --sync "$progress"
xdotool key --clearmodifiers Tab                        # from "Pause" to "Abbruch"
sleep 0.2
copy_open || fail "the copy was over before Abbruch could be pressed"
xdotool key --clearmodifiers space                      # "Abbruch"
pressed=$(now_ms)  # once the key is sent: starting xdotool is no time of the program's
while copy_open; do
  [ $(( $(now_ms) - pressed )) -lt 5000 ] || fail "the copy went on after Abbruch"
done
took=$(( $(now_ms) - pressed ))
echo "Abbruch ended the copy after $took ms"
[ "$took" -le 200 ] || fail "Abbruch took $took ms to end the copy (at most 200 ms)"
name_gone_within "Fenrik - Information" 10 || fail "the progress window stayed after Abbruch"
[ -z "$(visible 'Fenrik Fehlermeldung')" ] || fail "Abbruch was reported as an error"
close_and_wait 60
kill "$manager" 2>/dev/null || true
SESSION
run_session

expect_content "$work/Ziel/gross.bin" "die alte Fassung"
leftover=$(find "$work/Ziel" -name '.fenrik-*' | head -n 1)
[ -z "$leftover" ] || fail "a pending file is left: $leftover"
[ "$(ls "$work/Ziel")" = "gross.bin" ] || fail "the target directory holds: $(ls -A "$work/Ziel")"
echo "e2e: Abbruch within a large file ended its copy at once and left the old target as it was"
