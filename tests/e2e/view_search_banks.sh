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
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run fehlt (Paket xvfb)"
command -v xdotool >/dev/null || fail "xdotool fehlt (Paket xdotool)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Daten/Alt" "$work/Daten/Tief/Tiefer" "$work/Andere"
echo eins > "$work/Daten/brief.txt"
echo zwei > "$work/Daten/Tief/Tiefer/ziel.txt"
echo drei > "$work/Andere/notiz.txt"
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Abstände", "actionCode": 40},
   {"caption": "Suche Disk", "actionCode": 41},
   {"caption": "Zeichensatz", "actionCode": 39},
   {"caption": "Neue Bank", "actionCode": 29}]]},
  {"name": "Zwei"}],
 "activePane": 0,
 "panes": [{"path": "C:\\Andere"}, {"path": "C:\\"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"
tree_before=$(cd "$work" && find Daten Andere -printf '%p %s %T@\n' | sort)

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# Every step waits for what it needs with a deadline: a sanitizer build on a busy machine can
# take many seconds to show a window.
set -uo pipefail
fenrik=$1 closer=$2 work=$3 supp=$4 mode=$5
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
wait_for() {  # prints the id of the first visible window named exactly $1, within $2 seconds
  local deadline=$((SECONDS + $2)) id
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    id=$(visible "$1")
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}
gone_within() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -z "$(visible "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}
press_until_gone() {  # a key pressed before a window has the focus is lost: press until it is gone
  local id=$1 name=$2 key=$3
  for _ in $(seq 15); do
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key --clearmodifiers "$key"
    if gone_within "$name" 2; then return 0; fi
  done
  return 1
}
# Types into the field that has the focus of window id, replacing its text.
type_into() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "$2"
}
quit() { echo "$1" >&2; kill "$pid" 2>/dev/null; exit "$2"; }
cd "$work"
mkdir -m 700 -p "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" "$fenrik" >> "$work/fenrik.log" 2>&1 &
pid=$!
info=$(wait_for "Fenrik-Information" 60) || quit "no information dialog" 90
press_until_gone "$info" "Fenrik-Information" Return || quit "information dialog stays" 91
main=$(wait_for "Fenrik Version 1.3" 30) || quit "no main window" 92
if [ "$mode" = full ]; then
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  # A click into the empty lower half of the left list gives it the focus; Tab then goes to the
  # right list, the two rows of path buttons and the first row of action buttons.
  xdotool mousemove --window "$main" 110 220 click 1
  sleep 0.5
  for key in Tab Tab Tab Tab space; do xdotool key --clearmodifiers "$key"; sleep 0.2; done
  layout=$(wait_for "Fenrik Layout" 30) || quit "no layout dialog" 93
  type_into "$layout" 3           # the buttons' horizontal gap, the first field
  xdotool key --clearmodifiers Tab
  sleep 0.2
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 2       # their vertical gap
  press_until_gone "$layout" "Fenrik Layout" Return || quit "layout dialog stays" 94

  xdotool key --clearmodifiers Right space
  prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || quit "no search prompt" 95
  type_into "$prompt" "ZIEL.*"
  press_until_gone "$prompt" "Fenrik Eingabeaufforderung" Return || quit "prompt stays" 96

  xdotool key --clearmodifiers Right space
  fonts=$(wait_for "Fenrik Zeichensatz" 30) || quit "no fonts dialog" 97
  xdotool windowfocus --sync "$fonts" 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers space   # "Oberste Buttonzeile", the first button
  # "Schriftart wählen": the umlaut may reach xdotool in another encoding.
  chooser=$(wait_for "Schriftart w.*hlen" 30) || quit "no font dialog" 98
  press_until_gone "$chooser" "Schriftart w.*hlen" Return || quit "font dialog stays" 99
  press_until_gone "$fonts" "Fenrik Zeichensatz" Escape || quit "fonts dialog stays" 100

  xdotool key --clearmodifiers Right space
  prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || quit "no bank prompt" 101
  type_into "$prompt" "Dritte Bank"
  press_until_gone "$prompt" "Fenrik Eingabeaufforderung" Return || quit "prompt stays" 102
fi
"$closer" "$main" || quit "close request not sent" 103
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && quit "fenrik did not end" 104
wait $pid
SESSION
run_session() {
  local status=0
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
    bash "$work/session.sh" "$fenrik" "$closer" "$work" \
    "$(dirname "$(realpath "$0")")/lsan.supp" "$1" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$work/fenrik.log" >&2 || true
    fail "the $1 session ended with status $status"
  fi
}
run_session full

tree_after=$(cd "$work" && find Daten Andere -printf '%p %s %T@\n' | sort)
[ "$tree_before" = "$tree_after" ] || fail "the disk changed"
"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump.json" || fail "the saved file is unreadable"
face=$(grep -m1 '"faceName": "[^"]' "$work/dump.json") || fail "no font was saved"
# The dump writes JSON: each backslash of a path appears doubled.
for expected in '"buttonGapH": 196608' '"buttonGapV": 131072' '"name": "Dritte Bank"' \
                '"currentBank": 2' '"path": "C:\\Daten\\Tief\\Tiefer"'; do
  grep -qF "$expected" "$work/dump.json" || fail "the saved file lacks $expected"
done

run_session again
"$tool" config-dump "$work/Fenrik.CFG" > "$work/again.json" || fail "the file saved again is unreadable"
grep -qF "$face" "$work/again.json" || fail "the font did not survive a second run: $face"
cmp -s "$work/dump.json" "$work/again.json" || fail "a start and close changed the saved settings"
echo "e2e: gaps, a font, a search and a new bank reached the windows and Fenrik.CFG"
