#!/usr/bin/env bash
# The window's place and size survive a restart, under a window manager: moved and resized, it
# is saved at close into Fenrik.INI ([Fenster], every other line kept) and the next start opens
# it there; maximised, it starts maximised; a stored place off the screen gives the first place
# again (600 x 400 at 10,10). Fenrik.CFG is saved as at every close and stays readable.
# Usage: window_place.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands openbox xprop wmctrl

new_work
mkdir -p "$work/Daten"
{
  printf '[Laufwerke]\nC=%s\n\n' "$work"
  printf '[Fenster]\n; vom Benutzer\nFarbe=blau\n\n[Eigenes]\nwert=1\n'
} > "$work/Fenrik.INI"
build_config <<'JSON'
{"banks": [{"name": "Platz"}], "panes": [{"path": "C:\\\\Daten"}, {"path": "C:\\\\"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
# The window's frame as "x y width height": its client window plus the frame the window
# manager put around it.
frame_of() {
  local info extents left right top bottom x y w h
  info=$(xwininfo -id "$1")
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(echo "$info" | sed -n 's/.*Width: *//p')
  h=$(echo "$info" | sed -n 's/.*Height: *//p')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<< "${extents:-0,0,0,0}"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
# Fails unless frame $1 is $2 within 2 pixels in each value; $3 says which.
expect_frame() {
  local a b i
  read -r -a a <<< "$1"
  read -r -a b <<< "$2"
  for i in 0 1 2 3; do
    local d=$((a[i] - b[i]))
    [ "${d#-}" -le 2 ] || fail "$3: the window is at $1, expected $2"
  done
}
ini_value() { sed -n "/^\[Fenster\]/,/^\[/s/^$1=//p" Fenrik.INI; }
maximised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
settled_frame() {  # the frame once it has stopped changing
  local before now
  before=$(frame_of "$1")
  for _ in $(seq 20); do
    sleep 0.3
    now=$(frame_of "$1")
    [ "$now" = "$before" ] && { echo "$now"; return 0; }
    before=$now
  done
  echo "$now"
}

start_window_manager

# First start: nothing stored, the first place.
start_fenrik
reach_main_window 60
expect_frame "$(settled_frame "$main")" "10 10 600 400" "first start"

# Moved and resized by the window manager, then closed: the place is saved.
wmctrl -i -r "$main" -e 0,200,150,700,480
moved=$(settled_frame "$main")
[ "$moved" != "10 10 600 400" ] || fail "the window manager did not move the window"
close_and_wait 60
stored="$(ini_value Links) $(ini_value Oben) $(ini_value Breite) $(ini_value Hoehe)"
expect_frame "$stored" "$moved" "saved place"
[ "$(ini_value Maximiert)" = 0 ] || fail "saved as maximised: $(cat Fenrik.INI)"

# The next start opens it there; maximised and closed, it starts maximised again.
start_fenrik
reach_main_window 60
expect_frame "$(settled_frame "$main")" "$moved" "second start"
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
until_within 10 maximised "$main" || fail "the window manager did not maximise the window"
sleep 0.5
close_and_wait 60
[ "$(ini_value Maximiert)" = 1 ] || fail "not saved as maximised: $(cat Fenrik.INI)"
stored="$(ini_value Links) $(ini_value Oben) $(ini_value Breite) $(ini_value Hoehe)"
expect_frame "$stored" "$moved" "the place to return to"

start_fenrik
reach_main_window 60
until_within 10 maximised "$main" || fail "the third start is not maximised"
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
sleep 1
expect_frame "$(settled_frame "$main")" "$moved" "restored from maximised"
close_and_wait 60

# A place off every screen: the first place again.
sed -i 's/^Links=.*/Links=3000/; s/^Oben=.*/Oben=2500/' Fenrik.INI
start_fenrik
reach_main_window 60
expect_frame "$(settled_frame "$main")" "10 10 600 400" "stored off the screen"
close_and_wait 60
kill "$manager" 2>/dev/null
SESSION
run_session

# Every other line of Fenrik.INI is kept: the drives, the user's comment and key, the unknown
# section.
for line in "C=$work" '; vom Benutzer' 'Farbe=blau' '[Eigenes]' 'wert=1' 'Links=10' 'Oben=10' \
            'Breite=600' 'Hoehe=400' 'Maximiert=0'; do
  grep -qxF -- "$line" "$work/Fenrik.INI" || { cat "$work/Fenrik.INI" >&2; fail "Fenrik.INI lacks '$line'"; }
done
[ "$(grep -c '^\[Fenster\]' "$work/Fenrik.INI")" = 1 ] || fail "[Fenster] twice"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"name": "Platz"' '"path": "C:\\Daten"'
echo "e2e: the window's place, size and maximised state survived each restart"
