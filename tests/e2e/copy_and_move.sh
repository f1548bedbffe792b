#!/usr/bin/env bash
# Copy and move in the real program, by keyboard from the left list (C:\Quelle; the right pane
# shows C:\Ziel): End marks the last line, zz.txt, and "Verschiebe" moves it; "Kopier
# Parameter" opens the copy rules, Space turns "Datum erhalten" off and Return confirms; Home
# and Shift+End mark every line, "Kopiere" copies the tree and asks before it replaces the old
# brief.txt, and Tab and Return answer "Ja".
# Afterwards: zz.txt was renamed into C:\Ziel with its date, the tree and brief.txt are copied
# with the present date, the sources are unchanged, no temporary file is left, and the saved
# configuration holds the copy rules with "Datum erhalten" off.
# Usage: copy_and_move.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run fehlt (Paket xvfb)"
command -v xdotool >/dev/null || fail "xdotool fehlt (Paket xdotool)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Quelle/Baum/Unter" "$work/Ziel"
echo neu > "$work/Quelle/brief.txt"
echo a > "$work/Quelle/Baum/a.txt"
echo b > "$work/Quelle/Baum/Unter/b.txt"
echo zz > "$work/Quelle/zz.txt"
echo alt > "$work/Ziel/brief.txt"
touch -d '2001-02-03 04:05:06' "$work/Quelle/zz.txt" "$work/Quelle/brief.txt" \
  "$work/Quelle/Baum/a.txt" "$work/Quelle/Baum/Unter/b.txt"
zz_inode=$(stat -c %i "$work/Quelle/zz.txt")
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopier Parameter", "actionCode": 15},
   {"caption": "Kopiere", "actionCode": 11},
   {"caption": "Verschiebe", "actionCode": 12}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "C:\\Ziel"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"
started=$(date +%s)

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
# first action button; Right goes on along the row.
to_action_button() {
  for key in Tab Tab Tab Tab; do xdotool key --clearmodifiers "$key"; sleep 0.2; done
  for _ in $(seq "$1"); do xdotool key --clearmodifiers Right; sleep 0.2; done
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
xdotool key --clearmodifiers End                        # marks the last line: zz.txt
sleep 0.3
to_action_button 2
xdotool key --clearmodifiers space                      # "Verschiebe"
until_within 30 test -e "$work/Ziel/zz.txt" || quit "zz.txt was not moved" 93

focus_left_list
to_action_button 0
xdotool key --clearmodifiers space                      # "Kopier Parameter"
rules=$(wait_for "Parameter einstellen" 30) || quit "no copy rules" 94
xdotool windowfocus --sync "$rules" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers space                      # "Datum erhalten" off
sleep 0.3
press_until_gone "$rules" "Parameter einstellen" Return || quit "copy rules stay" 95

focus_left_list
xdotool key --clearmodifiers Home shift+End             # every line
sleep 0.3
to_action_button 1
xdotool key --clearmodifiers space                      # "Kopiere"
ask=$(wait_for "Fenrik Systemmeldung" 30) || quit "no question before replacing brief.txt" 96
# The question opens with the focus on "Nein", the answer that loses nothing: Tab goes to "Ja",
# Return presses it.
xdotool windowfocus --sync "$ask" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers Tab
sleep 0.2
xdotool key --clearmodifiers Return
gone_within "Fenrik Systemmeldung" 10 || quit "question stays" 97
until_within 30 grep -q neu "$work/Ziel/brief.txt" || quit "brief.txt was not replaced" 98
until_within 30 test -e "$work/Ziel/Baum/Unter/b.txt" || quit "the tree was not copied" 99

"$closer" "$main" || quit "close request not sent" 100
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && quit "fenrik did not end" 101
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

# The move renamed zz.txt: the same file, its date kept.
[ ! -e "$work/Quelle/zz.txt" ] || fail "zz.txt is still in Quelle"
[ "$(stat -c %i "$work/Ziel/zz.txt")" = "$zz_inode" ] || fail "zz.txt was copied, not renamed"
[ "$(date -r "$work/Ziel/zz.txt" +%F)" = 2001-02-03 ] || fail "zz.txt lost its date"
# The copy: contents, the sources unchanged, the present date (Datum erhalten off).
[ "$(cat "$work/Ziel/brief.txt")" = neu ] || fail "brief.txt holds $(cat "$work/Ziel/brief.txt")"
[ "$(cat "$work/Ziel/Baum/a.txt")" = a ] || fail "Baum/a.txt"
[ "$(cat "$work/Ziel/Baum/Unter/b.txt")" = b ] || fail "Baum/Unter/b.txt"
[ "$(cat "$work/Quelle/brief.txt")" = neu ] || fail "the source brief.txt changed"
[ "$(date -r "$work/Quelle/brief.txt" +%F)" = 2001-02-03 ] || fail "the source's date changed"
for copied in brief.txt Baum/a.txt Baum/Unter/b.txt; do
  [ "$(stat -c %Y "$work/Ziel/$copied")" -ge $((started - 2)) ] \
    || fail "$copied kept the source's date although Datum erhalten was off"
done
leftover=$(find "$work/Ziel" "$work/Quelle" -name '.fenrik-*' | head -n 1)
[ -z "$leftover" ] || fail "a temporary file is left: $leftover"
"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump.json" || fail "the saved file is unreadable"
grep -A2 '"copy": {' "$work/dump.json" | grep -qF '"keepDate": 0' \
  || fail "the saved copy rules still keep the date"
grep -A2 '"move": {' "$work/dump.json" | grep -qF '"keepDate": 1' \
  || fail "the saved move rules changed"
echo "e2e: zz.txt moved by a rename, a tree and brief.txt copied after the question; the copy rules saved"
