#!/usr/bin/env bash
# A configuration whose first action button claims ".txt" files with a helper program: the user
# marks every line of the left list, presses Enter on the last one (a name with a space, an
# umlaut and shell syntax), and the helper is started with that file's host path as one
# argument, without a shell. A second button that passes all marked files then finds none
# marked: the launch cleared the marks. Finally the window is closed and the saved
# configuration checked.
# Usage: launch_by_association.sh FENRIK CLOSE-WINDOW FENRIK-TOOL RECORD-ARGS
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")
helper=$(realpath "$4")

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run fehlt (Paket xvfb)"
command -v xdotool >/dev/null || fail "xdotool fehlt (Paket xdotool)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
target='zwei wörter $(touch PWNED) ;.txt'
mkdir -p "$work/Daten"
echo eins > "$work/Daten/brief.txt"
echo zwei > "$work/Daten/notiz.txt"
echo drei > "$work/Daten/$target"
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<JSON
{"banks": [{"name": "Start", "actionButtons": [[
   {"caption": "Zeigen", "actionCode": 18, "commandTemplate": "$helper #D", "extensions": "txt",
    "switches": {"PassOneFile": 1}},
   {"caption": "Alle", "actionCode": 18, "commandTemplate": "$helper --alle #D",
    "switches": {"PassFiles": 1, "PassAllFiles": 1, "CallRepeatedly": 1}}]]}],
 "activePane": 1,
 "panes": [{"path": "C:\\\\Daten"}, {"path": "C:\\\\"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# Every step waits for what it needs with a deadline: a sanitizer build on a busy machine can
# take many seconds to show a window.
set -uo pipefail
fenrik=$1 closer=$2 work=$3 supp=$4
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
close_with_enter() {  # a key pressed before a box has the focus is lost: press until it is gone
  local id=$1 name=$2
  for _ in $(seq 15); do
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    if gone_within "$name" 2; then return 0; fi
  done
  return 1
}
records() { [ -f "$work/record" ] && tr -cd '\0' < "$work/record" | wc -c || echo 0; }
cd "$work"
mkdir -m 700 -p "$work/runtime"
FENRIK_RECORD_FILE="$work/record" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" "$fenrik" > "$work/fenrik.log" 2>&1 &
pid=$!
info=$(wait_for "Fenrik-Information" 60) || { echo "no information dialog" >&2; kill $pid; exit 90; }
close_with_enter "$info" "Fenrik-Information" || { echo "information dialog stays" >&2; kill $pid; exit 91; }
main=$(wait_for "Fenrik Version 1.3" 30) || { echo "no main window" >&2; kill $pid; exit 92; }
xdotool windowfocus --sync "$main" 2>/dev/null || true
# A click into the empty lower half of the left list gives it the focus (the list fills the
# left half between the path field and the button rows); Home and Shift+End then mark every
# line and leave the cursor on the last, and Enter there acts as a double click.
xdotool mousemove --window "$main" 110 220 click 1
sleep 0.5
xdotool key --clearmodifiers Home
sleep 0.2
xdotool key --clearmodifiers shift+End
sleep 0.2
xdotool key --clearmodifiers Return
deadline=$((SECONDS + 30))
while [ "$(records)" -eq 0 ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
[ "$(records)" -gt 0 ] || { echo "Enter started nothing" >&2; kill $pid; exit 93; }
# The second button, by keyboard from the left list: Tab goes to the right list, the two rows of
# path buttons and the first row of action buttons ("Zeigen"); Right moves to "Alle".
for key in Tab Tab Tab Tab Right space; do
  xdotool key --clearmodifiers "$key"
  sleep 0.2
done
box=$(wait_for "Fenrik Fehlermeldung" 30) || { echo "no message: marks were left" >&2; kill $pid; exit 94; }
close_with_enter "$box" "Fenrik Fehlermeldung" || { echo "message stays" >&2; kill $pid; exit 95; }
"$closer" "$main" || { echo "close request not sent" >&2; kill $pid; exit 96; }
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "fenrik did not end" >&2; kill $pid; exit 97; fi
wait $pid
SESSION
status=0
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
  bash "$work/session.sh" "$fenrik" "$closer" "$work" "$(dirname "$(realpath "$0")")/lsan.supp" \
  || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/fenrik.log" >&2 || true
  fail "the session ended with status $status"
fi

# The record: count, working directory, then argv, each ended by NUL; exactly one start.
mapfile -d '' fields < "$work/record"
[ "${#fields[@]}" -eq 4 ] || fail "expected one start with one argument, got: ${fields[*]}"
[ "${fields[0]}" = 2 ] || fail "argument count ${fields[0]}"
[ "${fields[1]}" = "$work" ] || fail "working directory ${fields[1]}"
[ "${fields[2]}" = "$helper" ] || fail "program ${fields[2]}"
[ "${fields[3]}" = "$work/Daten/$target" ] || fail "argument '${fields[3]}'"
[ ! -e "$work/PWNED" ] && [ ! -e "$work/Daten/PWNED" ] || fail "a shell ran the name"

"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump.json" || fail "the saved file is unreadable"
for expected in '"activePane": 0' '"extensions": "txt"' '"caption": "Alle"'; do
  grep -qF "$expected" "$work/dump.json" || fail "the saved file lacks $expected"
done
echo "e2e: Enter on a .txt line started the helper with its host path and cleared the marks"
