#!/usr/bin/env bash
# The disk commands in the real program, by keyboard from the left list: every line of
# C:\Daten is marked, "Bytes zählen" reports and "Kopieren Testen" gives its verdict, both
# keeping the marks, and "Drucke" sends the two files to a printer of the test's own (a CUPS
# scheduler with a raw queue, whose device catches the bytes); "Diskname" gives drive C: the
# label typed into the prompt; "Info Disk" and "Info System" show their reports. Afterwards: the printer got each file unchanged under
# "Fenrik [NAME]", Fenrik.INI holds the label, the marks are gone (a second "Drucke" finds
# nothing marked) and the configuration was saved on closing.
# Usage: disk_commands.sh FENRIK CLOSE-WINDOW FENRIK-TOOL PRIVATE-PRINTER
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")
printer=$(realpath "$4")

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run fehlt (Paket xvfb)"
command -v xdotool >/dev/null || fail "xdotool fehlt (Paket xdotool)"

work=$(mktemp -d)
spooler=""
cleanup() {
  [ -n "$spooler" ] && kill "$spooler" 2>/dev/null && wait "$spooler" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/Daten" "$work/printer" "$work/tmp"
chmod 711 "$work"  # the scheduler's backend runs as lp and must reach its spool files
printf 'Sehr geehrte Damen und Herren,\r\n\f' > "$work/Daten/brief.txt"
head -c 70000 /dev/urandom > "$work/Daten/bild.bin"
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Disk", "actionButtons": [[
   {"caption": "Bytes", "actionCode": 36}, {"caption": "Testen", "actionCode": 38},
   {"caption": "Drucke", "actionCode": 44},
   {"caption": "Diskname", "actionCode": 45}, {"caption": "Info Disk", "actionCode": 37},
   {"caption": "Info System", "actionCode": 43}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"

"$printer" "$work/printer" > "$work/printer.log" 2>&1 &
spooler=$!
deadline=$((SECONDS + 30))
while [ ! -f "$work/printer/ready" ] && [ ! -f "$work/printer/failed" ] && [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.1
done
printing=yes
if [ ! -f "$work/printer/ready" ]; then
  echo "SKIPPED: printing (cupsd cannot start here: $(cat "$work/printer/failed" 2>/dev/null || echo 'no answer'))"
  printing=no
fi

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# Every step waits for what it needs with a deadline: a sanitizer build on a busy machine can
# take many seconds to show a window.
set -uo pipefail
fenrik=$1 closer=$2 work=$3 supp=$4 printing=$5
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
keys() { for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.2; done; }
cd "$work"
mkdir -m 700 -p "$work/runtime"
# Without the test's printer, a socket that is not there: nothing may reach a real printer.
server="$work/no-scheduler.sock"
[ "$printing" = yes ] && server=$(cat "$work/printer/ready")
CUPS_SERVER="$server" HOME="$work" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=xcb LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
  "$fenrik" > "$work/fenrik.log" 2>&1 &
pid=$!
info=$(wait_for "Fenrik-Information" 60) || { echo "no information dialog" >&2; kill $pid; exit 90; }
close_with_enter "$info" "Fenrik-Information" || { echo "information dialog stays" >&2; kill $pid; exit 91; }
main=$(wait_for "Fenrik Version 1.3" 30) || { echo "no main window" >&2; kill $pid; exit 92; }
xdotool windowfocus --sync "$main" 2>/dev/null || true
# A click into the empty lower half of the left list gives it the focus; Home and Shift+End
# mark every line. Tab goes to the right list, the two rows of path buttons and the first row
# of action buttons ("Bytes"); Right moves along the row.
xdotool mousemove --window "$main" 110 220 click 1
sleep 0.5
keys Home shift+End Tab Tab Tab Tab space
report=$(wait_for "Fenrik-Information" 60) || { echo "no byte count" >&2; kill $pid; exit 93; }
close_with_enter "$report" "Fenrik-Information" || { echo "the count stays" >&2; kill $pid; exit 93; }
# Kopieren Testen onto the right pane (C:\, the same drive): its verdict, the marks stay.
keys Right space
verdict=$(wait_for "Fenrik-Information" 60) || { echo "no copy test verdict" >&2; kill $pid; exit 93; }
close_with_enter "$verdict" "Fenrik-Information" || { echo "the verdict stays" >&2; kill $pid; exit 93; }
keys Right space
if [ "$printing" = yes ]; then
  deadline=$((SECONDS + 60))
  while [ ! -f "$work/printer/job-2" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  [ -f "$work/printer/job-2" ] || { echo "the printer got no two jobs" >&2; kill $pid; exit 93; }
else
  box=$(wait_for "Fenrik Fehlermeldung" 30) || { echo "no message without a printer" >&2; kill $pid; exit 93; }
  close_with_enter "$box" "Fenrik Fehlermeldung" || { echo "message stays" >&2; kill $pid; exit 93; }
fi
# The same button again: nothing is marked any more (with a printer), so the walk says so.
if [ "$printing" = yes ]; then
  keys space
  box=$(wait_for "Fenrik Fehlermeldung" 30) || { echo "the marks stayed" >&2; kill $pid; exit 94; }
  close_with_enter "$box" "Fenrik Fehlermeldung" || { echo "message stays" >&2; kill $pid; exit 94; }
fi
keys Right space
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || { echo "no prompt" >&2; kill $pid; exit 95; }
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
xdotool type --delay 50 "Archiv 2026"
sleep 0.3
xdotool key --clearmodifiers Return
gone_within "Fenrik Eingabeaufforderung" 10 || { echo "the prompt stays" >&2; kill $pid; exit 95; }
keys Right space
report=$(wait_for "Fenrik-Information" 60) || { echo "no disk report" >&2; kill $pid; exit 96; }
close_with_enter "$report" "Fenrik-Information" || { echo "the report stays" >&2; kill $pid; exit 96; }
keys Right space
report=$(wait_for "Fenrik-Information" 60) || { echo "no system report" >&2; kill $pid; exit 96; }
close_with_enter "$report" "Fenrik-Information" || { echo "the report stays" >&2; kill $pid; exit 96; }
"$closer" "$main" || { echo "close request not sent" >&2; kill $pid; exit 97; }
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "fenrik did not end" >&2; kill $pid; exit 98; fi
wait $pid
SESSION
status=0
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
  bash "$work/session.sh" "$fenrik" "$closer" "$work" "$(dirname "$(realpath "$0")")/lsan.supp" \
  "$printing" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/fenrik.log" >&2 || true
  cat "$work/printer.log" >&2 || true
  fail "the session ended with status $status"
fi

if [ "$printing" = yes ]; then
  [ ! -f "$work/printer/job-3" ] || fail "a third job came"
  # The list order decides which file went first; the titles say which is which.
  for n in 1 2; do
    title=$(sed -n "${n}p" "$work/printer/titles")
    case "$title" in
      "Fenrik [brief.txt]") cmp -s "$work/printer/job-$n" "$work/Daten/brief.txt" || fail "job $n is not brief.txt" ;;
      "Fenrik [bild.bin]") cmp -s "$work/printer/job-$n" "$work/Daten/bild.bin" || fail "job $n is not bild.bin" ;;
      *) fail "job $n has the title '$title'" ;;
    esac
  done
  [ "$(sort "$work/printer/titles" | uniq | wc -l)" -eq 2 ] || fail "titles: $(cat "$work/printer/titles")"
  [ -z "$(ls -A "$work/tmp")" ] || fail "temporary copies were left: $(ls "$work/tmp")"
fi
grep -q '^\[Laufwerksnamen\]' "$work/Fenrik.INI" || fail "Fenrik.INI has no labels: $(cat "$work/Fenrik.INI")"
grep -qx 'C=Archiv 2.026' "$work/Fenrik.INI" || fail "the label: $(cat "$work/Fenrik.INI")"
grep -qx 'C=/.*\|C='"$work" "$work/Fenrik.INI" || fail "the drive line went: $(cat "$work/Fenrik.INI")"
"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump.json" || fail "the saved file is unreadable"
grep -qF '"caption": "Diskname"' "$work/dump.json" || fail "the saved file lacks the buttons"
echo "e2e: Bytes zählen and Kopieren Testen kept the marks, Drucke sent both files unchanged, Diskname stored the label, Info Disk and Info System reported"
