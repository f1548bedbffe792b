#!/usr/bin/env bash
# A directory copied into itself by another way, in the real program: D: is the directory
# C:\Quelle itself, and the right pane shows D:\Baum\Unter, which is C:\Quelle\Baum\Unter.
# From the left list Home and Shift+End mark every line (Baum, brief.txt) and "Kopiere" copies:
# Baum is refused with a message (Return closes it), brief.txt is copied.
# Afterwards Baum holds only what it held before (no copy of itself below Unter), brief.txt is in
# Unter, no temporary file is left, and the saved configuration holds both panes.
# Usage: copy_aliases.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run fehlt (Paket xvfb)"
command -v xdotool >/dev/null || fail "xdotool fehlt (Paket xdotool)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Quelle/Baum/Unter"
echo a > "$work/Quelle/Baum/a.txt"
echo b > "$work/Quelle/Baum/Unter/b.txt"
echo brief > "$work/Quelle/brief.txt"
printf '[Laufwerke]\nC=%s\nD=%s\n' "$work" "$work/Quelle" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Eins", "actionButtons": [[
   {"caption": "Kopiere", "actionCode": 11}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "D:\\Baum\\Unter"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"
before=$(cd "$work/Quelle/Baum" && find . | sort)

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
xdotool key --clearmodifiers Home shift+End             # every line: Baum, brief.txt
sleep 0.3
to_first_action_button
xdotool key --clearmodifiers space                      # "Kopiere"
refused=$(wait_for "Fenrik Fehlermeldung" 30) || quit "Baum was not refused" 93
press_until_gone "$refused" "Fenrik Fehlermeldung" Return || quit "the message stays" 94
until_within 30 test -e "$work/Quelle/Baum/Unter/brief.txt" || quit "brief.txt was not copied" 95

"$closer" "$main" || quit "close request not sent" 96
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && quit "fenrik did not end" 97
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

after=$(cd "$work/Quelle/Baum" && find . | sort)
expected=$(printf '%s\n./Unter/brief.txt' "$before" | sort)
[ "$after" = "$expected" ] || fail "Baum holds: $after"
[ "$(cat "$work/Quelle/Baum/Unter/brief.txt")" = brief ] || fail "brief.txt is not whole"
[ "$(cat "$work/Quelle/brief.txt")" = brief ] || fail "the source brief.txt changed"
leftover=$(find "$work/Quelle" -name '.fenrik-*' | head -n 1)
[ -z "$leftover" ] || fail "a temporary file is left: $leftover"
"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump.json" || fail "the saved file is unreadable"
# The dump writes JSON: each backslash of a path appears doubled.
for expected in '"path": "C:\\Quelle"' '"path": "D:\\Baum\\Unter"'; do
  grep -qF "$expected" "$work/dump.json" || fail "the saved file lacks $expected"
done
echo "e2e: a directory copied into itself through a second drive letter is refused, the file after it copied; configuration saved"
