#!/usr/bin/env bash
# Drag and drop with another program, under a window manager, through real mouse motion (Xdnd).
# Out: every line of the left list marked (Home, Shift+End), a press on them dragged into a
# stand-in program's window: it receives exactly those entries' paths as file: URIs, names
# with blanks, '%', '#', an umlaut, a newline and a byte that is no UTF-8 included. In: a
# stand-in program's drag dropped on the right list copies its file into that pane's directory
# (the file stays where it was); with Shift held it moves the next one; a URI of another
# machine brings "Fenrik Fehlermeldung" and copies nothing.
# Usage: drag_and_drop.sh FENRIK CLOSE-WINDOW FENRIK-TOOL DND-PEER
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool peer -- "$@"
need_commands openbox xprop

new_work
mkdir -p "$work/Quelle" "$work/Ziel" "$work/Aussen"
for i in $(seq -w 1 24); do echo "$i" > "$work/Quelle/datei$i.txt"; done
echo brief > "$work/Quelle/Brief an Ämter 100% #1.txt"
echo zeilen > "$work/Quelle/"$'zwei\nZeilen.txt'
echo roh > "$work/Quelle/"$'roh\xff.bin'
echo foto > "$work/Aussen/Foto 1 #2 Ä 5%.jpg"
echo zwei > "$work/Aussen/verschoben.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Eins"}],
 "activePane": 0,
 "panes": [{"path": "C:\\Quelle"}, {"path": "C:\\Ziel"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
peer=$1
# A file: URI of a host path with every byte but A-Z a-z 0-9 / . _ ~ - escaped.
uri_of() {
  local LC_ALL=C s=$1 out="file://" c i hex
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    case $c in
      [A-Za-z0-9/._~-]) out+=$c ;;
      *) printf -v hex '%%%02X' "'$c"; out+=$hex ;;
    esac
  done
  printf '%s' "$out"
}
# Drags with the left button from window $1 at $2,$3 to window $4 at $5,$6 in small steps, as
# a hand would (Xdnd needs real motion), then stays there, moving a pixel now and then, until
# file $7 says the window under the mouse takes the drop: only then may the button go up.
drag() {
  local from=$1 x=$2 y=$3 to=$4 tx=$5 ty=$6 ready=$7 step
  rm -f "$ready"
  xdotool mousemove --window "$from" "$x" "$y"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$from" $((x + step * 4)) "$y"
    sleep 0.15
  done
  for step in $(seq 1 12); do
    xdotool mousemove --window "$to" $((tx - (12 - step) * 6)) "$ty"
    sleep 0.15
  done
  local deadline=$((SECONDS + 60)) wiggle=0
  until [ -e "$ready" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { xdotool mouseup 1; fail "the drop was not taken within 60 s ($(basename "$ready") missing)"; }
    wiggle=$((1 - wiggle))
    xdotool mousemove --window "$to" "$tx" $((ty + wiggle))
    sleep 0.3
  done
  sleep 0.3
}
release() { xdotool mouseup 1; sleep 0.3; }

openbox > openbox.log 2>&1 &
manager=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
start_fenrik
reach_main_window 60
xdotool windowmove "$main" 10 10

# ---- Out of Fenrik -------------------------------------------------------------------
"$peer" target "$PWD/received" > target.log 2>&1 &
target_pid=$!
target=$(wait_for Ablageziel 60) || fail "the stand-in drop target did not open within 60 s"
xdotool windowmove "$target" 700 100
sleep 0.5
focus_left_list
xdotool key --clearmodifiers Home shift+End                # every line marked
sleep 0.5
drag "$main" 150 200 "$target" 120 100 "$PWD/received.hover"
release
until_within 60 test -e "$PWD/received" || fail "the stand-in received no drop within 60 s"
( cd "$PWD/Quelle" && find "$PWD" -mindepth 1 -maxdepth 1 -print0 | sort -z ) > expected.paths
sort -z received.paths > got.paths
cmp -s expected.paths got.paths \
  || fail "the drag offered $(tr '\0' '|' < got.paths), expected $(tr '\0' '|' < expected.paths)"
grep -q $'\r$' received || fail "the uri-list lines do not end with CR LF"
[ "$(ls -A "$PWD/Quelle" | wc -l)" -ge 27 ] || fail "a drag out moved something"
kill "$target_pid" 2>/dev/null || true

# ---- Into Fenrik ---------------------------------------------------------------------
photo="$PWD/Aussen/Foto 1 #2 Ä 5%.jpg"
printf '%s\r\n' "$(uri_of "$photo")" > offer.txt
"$peer" source "$PWD/offer.txt" > source.log 2>&1 &
source_pid=$!
source=$(wait_for Ablagequelle 60) || fail "the stand-in drag source did not open within 60 s"
xdotool windowmove "$source" 700 420
sleep 0.5
drag "$source" 100 100 "$main" 450 200 "$PWD/offer.txt.taken"
release
until_within 60 test -e "$PWD/Ziel/Foto 1 #2 Ä 5%.jpg" \
  || fail "the dropped file was not copied within 60 s; Ziel: $(ls -A "$PWD/Ziel")"
expect_content "$PWD/Ziel/Foto 1 #2 Ä 5%.jpg" foto
[ -e "$photo" ] || fail "a plain drop moved the file"

# Shift held at the drop: the move set.
printf '%s\r\n' "$(uri_of "$PWD/Aussen/verschoben.txt")" > offer.txt
drag "$source" 100 100 "$main" 450 200 "$PWD/offer.txt.taken"
xdotool keydown shift
sleep 0.5
xdotool mousemove --window "$main" 452 200
sleep 0.5
release
xdotool keyup shift
until_within 60 test ! -e "$PWD/Aussen/verschoben.txt" \
  || fail "a drop with Shift did not move the file within 60 s; Ziel: $(ls -A "$PWD/Ziel")"
expect_content "$PWD/Ziel/verschoben.txt" zwei

# Another machine's file: refused with the program's box, nothing copied.
printf 'https://example.org/fremd.txt\r\n' > offer.txt
drag "$source" 100 100 "$main" 450 200 "$PWD/offer.txt.taken"
release
close_box_with_enter "Fenrik Fehlermeldung" 60 "refusal of a remote URI"
[ ! -e "$PWD/Ziel/fremd.txt" ] || fail "a remote URI was copied"
kill "$source_pid" 2>/dev/null || true
[ "$(ls -A "$PWD/Ziel" | tr '\n' '|')" = "Foto 1 #2 Ä 5%.jpg|verschoben.txt|" ] \
  || fail "Ziel holds $(ls -A "$PWD/Ziel" | tr '\n' '|')"

close_and_wait 60
kill "$manager" 2>/dev/null || true
SESSION
dump_config "$work/before.json"
run_session --log "$work/target.log" --log "$work/source.log" "$peer"
# What the drops did is on the disk only: the saved file has the right list active (the last
# drop was on it) and is otherwise as it was.
dump_config "$work/after.json"
expect_in_dump "$work/after.json" '"activePane": 1'
diff <(grep -v '"activePane"' "$work/before.json") <(grep -v '"activePane"' "$work/after.json") \
  > "$work/config.diff" || { cat "$work/config.diff" >&2; fail "the drops changed the saved file"; }
echo "e2e: entries dragged out of a list reach another program as file: URIs; files dropped from it are copied, moved with Shift, refused from another machine"
