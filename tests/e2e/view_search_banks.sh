#!/usr/bin/env bash
# The view, search and bank actions as a user reaches them: from the left list the keyboard
# goes to the first row of action buttons, then each button is pressed with Space in turn.
# "Abstände" gets two new gaps, "Suche ges. Disk" looks for a file deep in the drive,
# "Zeichensatz" confirms a font for the top row and "Bank erstellen" adds a bank. Then the window
# is closed; the disk must be as it was and the saved configuration must hold the gaps, the
# font, the new bank (shown) and the directory the search found. A second start and close keeps
# the font: it survives the way through Fenrik.CFG.
# Usage: view_search_banks.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Daten/Alt" "$work/Daten/Tief/Tiefer" "$work/Andere"
echo eins > "$work/Daten/brief.txt"
echo zwei > "$work/Daten/Tief/Tiefer/ziel.txt"
echo drei > "$work/Andere/notiz.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Abstände", "actionCode": 40},
   {"caption": "Suche Disk", "actionCode": 41},
   {"caption": "Zeichensatz", "actionCode": 39},
   {"caption": "Neue Bank", "actionCode": 29}]]},
  {"name": "Zwei"}],
 "activePane": 0,
 "panes": [{"path": "C:\\Andere"}, {"path": "C:\\"}]}
JSON
tree_before=$(cd "$work" && find Daten Andere -printf '%p %s %T@\n' | sort)

cat > "$work/session.sh" <<'SESSION'
mode=$1
start_fenrik
reach_main_window 60
if [ "$mode" = full ]; then
  # The left list gets the focus; Tab then goes to the right list, the two rows of path buttons
  # and the first row of action buttons.
  focus_left_list
  to_action_button 0
  keys space
  layout=$(wait_for "Fenrik Layout" 30) || fail "no layout dialog within 30 s"
  type_into --clear "$layout" 3   # the buttons' horizontal gap, the first field
  xdotool key --clearmodifiers Tab
  sleep 0.2
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 2       # their vertical gap
  press_until_gone "$layout" Return "Fenrik Layout" || fail "Return did not close the layout dialog"

  xdotool key --clearmodifiers Right space
  prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "no search prompt within 30 s"
  type_into --clear "$prompt" "ZIEL.*"
  press_until_gone "$prompt" Return "Fenrik Eingabeaufforderung" || fail "Return did not close the search prompt"

  xdotool key --clearmodifiers Right space
  fonts=$(wait_for "Fenrik Zeichensatz" 30) || fail "no fonts dialog within 30 s"
  xdotool windowfocus --sync "$fonts" 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers space   # "Oberste Buttonzeile", the first button
  # "Schriftart wählen": the umlaut may reach xdotool in another encoding.
  chooser=$(wait_for "Schriftart w.*hlen" 30) || fail "no font dialog within 30 s"
  press_until_gone "$chooser" Return "Schriftart w.*hlen" || fail "Return did not close the font dialog"
  press_until_gone "$fonts" Escape "Fenrik Zeichensatz" || fail "Escape did not close the fonts dialog"

  xdotool key --clearmodifiers Right space
  prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "no bank prompt within 30 s"
  type_into --clear "$prompt" "Dritte Bank"
  press_until_gone "$prompt" Return "Fenrik Eingabeaufforderung" || fail "Return did not close the bank prompt"
fi
close_and_wait 60
SESSION
run_session full

tree_after=$(cd "$work" && find Daten Andere -printf '%p %s %T@\n' | sort)
[ "$tree_before" = "$tree_after" ] \
  || fail "the disk changed: $(diff <(echo "$tree_before") <(echo "$tree_after"))"
dump_config "$work/dump.json"
face=$(grep -m1 '"faceName": "[^"]' "$work/dump.json") || fail "no font was saved"
expect_in_dump "$work/dump.json" '"buttonGapH": 196608' '"buttonGapV": 131072' \
  '"name": "Dritte Bank"' '"currentBank": 2' '"path": "C:\\Daten\\Tief\\Tiefer"'

run_session again
dump_config "$work/again.json"
grep -qF "$face" "$work/again.json" || fail "the font did not survive a second run: $face"
cmp -s "$work/dump.json" "$work/again.json" \
  || fail "a start and close changed the saved settings: $(diff "$work/dump.json" "$work/again.json")"
echo "e2e: gaps, a font, a search and a new bank reached the windows and Fenrik.CFG"
