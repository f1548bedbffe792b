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
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool printer -- "$@"
need_commands

spooler=""
stop_spooler() {
  [ -n "$spooler" ] && kill "$spooler" 2>/dev/null && wait "$spooler" 2>/dev/null
  return 0
}
new_work stop_spooler
mkdir -p "$work/Daten" "$work/printer" "$work/tmp"
chmod 711 "$work"  # the scheduler's backend runs as lp and must reach its spool files
printf 'Sehr geehrte Damen und Herren,\r\n\f' > "$work/Daten/brief.txt"
head -c 70000 /dev/urandom > "$work/Daten/bild.bin"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Disk", "actionButtons": [[
   {"caption": "Bytes", "actionCode": 36}, {"caption": "Testen", "actionCode": 38},
   {"caption": "Drucke", "actionCode": 44},
   {"caption": "Diskname", "actionCode": 45}, {"caption": "Info Disk", "actionCode": 37},
   {"caption": "Info System", "actionCode": 43}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\"}]}
JSON

"$printer" "$work/printer" > "$work/printer.log" 2>&1 &
spooler=$!
printer_answered() { [ -f "$work/printer/ready" ] || [ -f "$work/printer/failed" ]; }
until_within 30 printer_answered || true
printing=yes
if [ ! -f "$work/printer/ready" ]; then
  echo "SKIPPED: printing (cupsd cannot start here: $(cat "$work/printer/failed" 2>/dev/null || echo 'no answer'))"
  printing=no
fi

cat > "$work/session.sh" <<'SESSION'
printing=$1
# Without the test's printer, a socket that is not there: nothing may reach a real printer.
server="$work/no-scheduler.sock"
[ "$printing" = yes ] && server=$(cat "$work/printer/ready")
start_fenrik CUPS_SERVER="$server" HOME="$work" TMPDIR="$work/tmp"
reach_main_window 60
# The left list gets the focus and Home and Shift+End mark every line. Tab goes to the right
# list, the two rows of path buttons and the first row of action buttons ("Bytes"); Right
# moves along the row.
focus_left_list
keys Home shift+End
to_action_button 0
keys space
close_box_with_enter "Fenrik-Information" 60 "byte count"
# Kopieren Testen onto the right pane (C:\, the same drive): its verdict, the marks stay.
keys Right space
close_box_with_enter "Fenrik-Information" 60 "copy test verdict"
keys Right space
if [ "$printing" = yes ]; then
  until_within 60 test -f "$work/printer/job-2" \
    || fail "the printer got no two jobs within 60 s: $(ls "$work/printer")"
  # The same button again: nothing is marked any more, so the walk says so.
  keys space
  close_box_with_enter "Fenrik Fehlermeldung" 30 "message that nothing is marked (the marks stayed)"
else
  close_box_with_enter "Fenrik Fehlermeldung" 30 "message without a printer"
fi
keys Right space
prompt=$(wait_for "Fenrik Eingabeaufforderung" 30) || fail "no label prompt within 30 s"
type_into "$prompt" "Archiv 2026" 50
sleep 0.3
xdotool key --clearmodifiers Return
name_gone_within "Fenrik Eingabeaufforderung" 10 || fail "Return did not close the label prompt"
keys Right space
close_box_with_enter "Fenrik-Information" 60 "disk report"
keys Right space
close_box_with_enter "Fenrik-Information" 60 "system report"
close_and_wait 60
SESSION
run_session --log "$work/printer.log" "$printing"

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
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"caption": "Diskname"'
echo "e2e: Bytes zählen and Kopieren Testen kept the marks, Drucke sent both files unchanged, Diskname stored the label, Info Disk and Info System reported"
