#!/usr/bin/env bash
# Creating and deleting a directory as a user does it with the keyboard: from the left list
# Tab reaches the first row of action buttons; "Verz. erstellen" asks for the name, which is
# typed; Home in the list marks the new directory; "Lösche" asks, and Tab and Return answer
# "Ja". Before that, "Neuer Name" on a file whose name is no UTF-8 (End, Home mark it), answered
# with Return, must leave its name as it is: the text field gives such bytes back as U+FFFD.
# Afterwards the directory must be gone, the files beside it kept, and the saved configuration
# must still hold the buttons and the pane's path.
# Usage: create_and_delete.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run fehlt (Paket xvfb)"
command -v xdotool >/dev/null || fail "xdotool fehlt (Paket xdotool)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Arbeit"
echo bleibt > "$work/Arbeit/bleibt.txt"
latin1=$(printf 'a\344rger.txt')  # "aärger.txt" in Latin-1: the first line, before bleibt.txt
echo alt > "$work/Arbeit/$latin1"
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Verz. erstellen", "actionCode": 4},
   {"caption": "Lösche", "actionCode": 14},
   {"caption": "Neuer Name", "actionCode": 13}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Arbeit"}, {"path": "C:\\"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"
inode_before=$(stat -c %i "$work/Fenrik.CFG")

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
press_until_gone() {  # a key pressed before a window has the focus is lost: press until it is gone
  local id=$1 name=$2 key=$3
  for _ in $(seq 15); do
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key --clearmodifiers "$key"
    if gone_within "$name" 2; then return 0; fi
  done
  return 1
}
until_within() {  # true when the command $2... succeeds within $1 seconds
  local deadline=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# The left list gets the focus from a click into its empty lower part.
focus_left_list() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool mousemove --window "$main" 110 220 click 1
  sleep 0.5
}
# From the left list, Tab goes to the right list, the two rows of path buttons and then the
# first action button.
to_first_action_button() {
  for key in Tab Tab Tab Tab; do xdotool key --clearmodifiers "$key"; sleep 0.2; done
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

focus_left_list
xdotool key --clearmodifiers End Home                   # marks the first line: the Latin-1 name
sleep 0.3
to_first_action_button
xdotool key --clearmodifiers Right Right space          # "Neuer Name"
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || quit "no rename prompt" 101
press_until_gone "$prompt" "Fenrik Eingabeaufforderung" Return || quit "rename prompt stays" 102
sleep 1

focus_left_list
to_first_action_button
xdotool key --clearmodifiers space                      # "Verz. erstellen"
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || quit "no name prompt" 93
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
sleep 0.3
xdotool type --delay 30 "Neuer Ordner"
press_until_gone "$prompt" "Fenrik Eingabeaufforderung" Return || quit "prompt stays" 94
until_within 30 test -d "$work/Arbeit/Neuer Ordner" || quit "the directory was not made" 95

focus_left_list
xdotool key --clearmodifiers Home                       # marks the first line: the new directory
sleep 0.3
to_first_action_button
xdotool key --clearmodifiers Right space                # "Lösche"
ask=$(wait_for "Fenrik Systemmeldung" 30) || quit "no question" 96
# The question opens with the focus on "Nein", the answer that loses nothing: Tab goes to "Ja",
# Return presses it.
xdotool windowfocus --sync "$ask" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers Tab
sleep 0.2
xdotool key --clearmodifiers Return
gone_within "Fenrik Systemmeldung" 10 || quit "question stays" 97
until_within 30 test ! -e "$work/Arbeit/Neuer Ordner" || quit "the directory was not deleted" 98

"$closer" "$main" || quit "close request not sent" 99
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && quit "fenrik did not end" 100
wait $pid
SESSION
status=0
# A random first display number keeps parallel test runs from racing for the same one.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
  bash "$work/session.sh" "$fenrik" "$closer" "$work" "$(dirname "$(realpath "$0")")/lsan.supp" \
  || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/fenrik.log" >&2 || true
  fail "the session ended with status $status"
fi

[ ! -e "$work/Arbeit/Neuer Ordner" ] || fail "the new directory is still there"
[ "$(cat "$work/Arbeit/bleibt.txt")" = bleibt ] || fail "the file beside it changed"
[ "$(cat "$work/Arbeit/$latin1")" = alt ] || fail "the Latin-1 name was renamed"
[ "$(ls -A "$work/Arbeit" | wc -l)" = 2 ] || fail "the directory holds $(ls -A "$work/Arbeit")"
[ "$(stat -c %i "$work/Fenrik.CFG")" != "$inode_before" ] || fail "Fenrik.CFG was not saved"
"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump.json" || fail "the saved file is unreadable"
# The dump writes JSON: each backslash of a path appears doubled.
for expected in '"caption": "Verz. erstellen"' '"caption": "Lösche"' '"actionCode": 14' \
                '"caption": "Neuer Name"' \
                '"path": "C:\\Arbeit"' '"activePane": 0'; do
  grep -qF "$expected" "$work/dump.json" || fail "the saved file lacks $expected"
done
echo "e2e: a directory made by its typed name and deleted with the keyboard, a Latin-1 name kept by the rename prompt; configuration saved"
