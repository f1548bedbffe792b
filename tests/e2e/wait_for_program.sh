#!/usr/bin/env bash
# "Warte auf Programmende": while the started program runs, the main window takes no input,
# and what the user typed or clicked meanwhile is not carried out when the program has ended.
# The first action button waits for a sleep; during it the user moves to the second button
# ("Hoch", up one level) and presses Space, and clicks the left "Parent": the left pane must
# still show its directory afterwards, and the buttons must work again. Then a close request
# during a second wait: the window stays while the program runs and goes once it has ended.
# Usage: wait_for_program.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")
here=$(dirname "$(realpath "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }
for command in xvfb-run xdotool xwininfo; do
  command -v "$command" >/dev/null || fail "$command fehlt (scripts/install-deps.sh)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Daten/Unter"
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Start", "actionButtons": [[
   {"caption": "Warten", "actionCode": 18, "commandTemplate": "/bin/sleep 3",
    "switches": {"WaitForEnd": 1}},
   {"caption": "Hoch", "actionCode": 42}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Daten\\Unter"}, {"path": "C:\\Daten"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -uo pipefail
fenrik=$1 closer=$2 tool=$3 work=$4 supp=$5
source "$6"
cd "$work"

# The sleep fenrik started, once it runs (within 30 s).
started_sleep() {
  local deadline=$((SECONDS + 30)) child
  while [ "$SECONDS" -lt "$deadline" ]; do
    child=$(pgrep -P "$pid" -x sleep | head -n 1)
    if [ -n "$child" ]; then echo "$child"; return 0; fi
    sleep 0.05
  done
  return 1
}
# Waits until process $1 has ended, at most $2 seconds.
until_gone() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
  ! kill -0 "$1" 2>/dev/null
}
# The left list gets the focus from a click into its empty lower part; from there Tab goes to
# the right list, the two rows of path buttons and then the first action button.
to_first_action_button() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool mousemove --window "$main" 110 220 click 1
  sleep 0.5
  for key in Tab Tab Tab Tab; do xdotool key --clearmodifiers "$key"; sleep 0.2; done
}
# The left pane's directory as the saved file names it, after the window was closed.
saved_left_path() { "$tool" config-dump Fenrik.CFG | grep -o '"path": "[^"]*"' | head -n 1; }

start_fenrik
info=$(wait_for "Fenrik-Information" 60) || fail "no information dialog"
press_enter_on "$info" || fail "Enter did not close the information dialog"
main=$(wait_for "Fenrik Version 1.3" 30) || fail "no main window"

to_first_action_button
xdotool key --clearmodifiers space                     # "Warten"
child=$(started_sleep) || fail "the program was not started"
xdotool key --clearmodifiers Right space               # "Hoch", while the program runs
xdotool mousemove --window "$main" 55 10 click 1       # the left "Parent"
until_gone "$child" 30 || fail "the program did not end"
sleep 1.5                                               # time for anything replayed to act

to_first_action_button
xdotool key --clearmodifiers space                     # "Warten" again: the buttons work
child=$(started_sleep) || fail "the program was not started a second time"
"$closer" "$main" || fail "close request not sent"
sleep 1
kill -0 "$child" 2>/dev/null || fail "the program ended too soon to tell"
shown "$main" || fail "the window went while the program ran"
until_gone "$child" 30 || fail "the program did not end"
gone_within "$main" 3 || fail "the close request was not handled after the wait"
ended_within 60 || fail "fenrik did not end after its window was gone"
wait "$pid" || fail "fenrik ended with status $?"
left=$(saved_left_path)
[ "$left" = '"path": "C:\\Daten\\Unter"' ] || fail "input during the wait was carried out: $left"
exit 0
SESSION

status=0
# A random first display number keeps parallel test runs from racing for the same one.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
  bash "$work/session.sh" "$fenrik" "$closer" "$tool" "$work" "$here/lsan.supp" \
  "$here/session_lib.sh" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/fenrik.log" >&2 || true
  fail "the session ended with status $status"
fi
echo "e2e: input during the wait for a program was dropped; the close came after it"
