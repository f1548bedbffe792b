#!/usr/bin/env bash
# A close request, as a taskbar, "wmctrl -c" or a logout sends it, ends the program when it
# arrives, whatever else is pending: several starts in a row, each closed by the request alone
# with no other input, must take the window away within 3 seconds, end and save Fenrik.CFG.
# Then the same under a window manager (openbox), where the keyboard is live: a key pressed
# after the start goes to the active pane's list and leaves the pane named in the file active,
# and the information dialog has a fixed dialog frame. Last, a read-only Fenrik.CFG is
# reported once at start and stays as it was. A close request while a start-up message is up
# (the information dialog, the notice on the read-only file) is kept and carried out as soon
# as the last message has been answered.
# Usage: close_request.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands xprop openbox wmctrl

# The read-only Fenrik.CFG must become removable again.
writable_again() { chmod -R u+w "$work"; }
new_work writable_again
mkdir -p "$work/Daten/Unter"
for i in $(seq 40); do echo inhalt > "$work/Daten/brief$i.txt"; done
write_ini C="$work"
build_config "$work/start.cfg" <<'JSON'
{"banks": [{"name": "Probe-Bank"}], "activePane": 1,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\Daten\\Unter"}]}
JSON

cat > "$work/session.sh" <<'SESSION'

# One start named $1: the information dialog closed with Enter, then the close request alone
# ($2 "request") or after a Space ($2 "key"), sent by the closer or by wmctrl ($3 "wmctrl"); or
# ($2 "during-info") the close request while the information dialog is still up, which must
# close the window as soon as the dialog has been answered.
run_once() {
  local label=$1 how=$2 sender=${3:-closer} info main
  cp start.cfg Fenrik.CFG
  local inode
  inode=$(inode_of Fenrik.CFG)
  start_fenrik
  info=$(wait_for "Fenrik-Information" 60) || fail "$label: no information dialog"
  if [ "$label" = "wm-1" ]; then check_dialog_frame "$info"; fi
  if [ "$how" = during-info ]; then
    main=$(wait_for "Fenrik Version 1.3" 30) || fail "$label: no main window"
    "$closer" "$main" || fail "$label: close request not sent"
    sleep 0.5
    shown "$info" || fail "$label: the information dialog went with the close request"
    shown "$main" || fail "$label: the window went while the information dialog was up"
    press_enter_on "$info" || fail "$label: Enter did not close the information dialog"
  else
    press_enter_on "$info" || fail "$label: Enter did not close the information dialog"
    main=$(wait_for "Fenrik Version 1.3" 30) || fail "$label: no main window"
    if [ "$how" = key ]; then
      xdotool windowfocus --sync "$main" 2>/dev/null || true
      xdotool key --clearmodifiers space
      sleep 0.3
    fi
    if [ "$sender" = wmctrl ]; then wmctrl -i -c "$main"; else send_close "$label"; fi
  fi
  closed_at_once "$label"
  expect_saved_since "$inode" Fenrik.CFG "$label"
  dump_config "$label.json"
  expect_in_dump "$label.json" '"activePane": 1' '"path": "C:\\Daten"' '"path": "C:\\Daten\\Unter"'
}

# Handled means the window is gone within 3 s; the end of the process may take a while
# longer under the sanitizers (the leak check at exit).
closed_at_once() {
  gone_within "$main" 3 || fail "$1: the close request was not handled within 3 s"
  await_end 60 "$1"
}

# A modal dialog's frame: a size the user cannot change and nothing to maximise.
check_dialog_frame() {
  local hints actions
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  local minimum maximum
  minimum=$(echo "$hints" | sed -n 's/.*minimum size: //p')
  maximum=$(echo "$hints" | sed -n 's/.*maximum size: //p')
  [ -n "$minimum" ] && [ "$minimum" = "$maximum" ] || fail "dialog frame not fixed: $hints"
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  case "$actions" in
    *MAXIMIZE*|*RESIZE*) fail "the dialog can be maximised or resized: $actions" ;;
  esac
}

for try in 1 2 3 4; do
  # The closer, with nothing else: no window manager gives the window input on its own.
  run_once "plain-$try" request
done
run_once "during-info" during-info

openbox > openbox.log 2>&1 &
manager=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
for try in 1 2 3; do
  run_once "wm-$try" key wmctrl
done

# A file that cannot be saved: its notice comes first, once, and the file stays as it was.
cp start.cfg Fenrik.CFG
chmod 444 Fenrik.CFG
start_fenrik
reach_main_window_after_notice read-only
[ -z "$(wait_for "Fenrik-Information" 1)" ] || fail "read-only: a third message"
wmctrl -i -c "$main"
closed_at_once read-only
cmp -s Fenrik.CFG start.cfg || fail "read-only: Fenrik.CFG was changed"

# The same file, closed while its notice is up: the window stays through the notice and the
# information dialog after it, then goes as at any close.
start_fenrik
notice=$(wait_for "Fenrik-Information" 60) || fail "notice-close: no notice"
main=$(wait_for "Fenrik Version 1.3" 30) || fail "notice-close: no main window"
wmctrl -i -c "$main"
sleep 0.5
shown "$main" || fail "notice-close: the window went while the notice was up"
press_enter_on "$notice" || fail "notice-close: Enter did not close the notice"
info=$(wait_for "Fenrik-Information" 60 "$notice") || fail "notice-close: no information dialog"
shown "$main" || fail "notice-close: the window went before the information dialog"
press_enter_on "$info" || fail "notice-close: Enter did not close the information dialog"
gone_within "$main" 3 || fail "notice-close: the close request was lost"
ended_within 60 || fail "notice-close: fenrik did not end after its window was gone"
wait "$pid" || fail "notice-close: fenrik ended with status $?"
cmp -s Fenrik.CFG start.cfg || fail "notice-close: Fenrik.CFG was changed"
kill "$manager" 2>/dev/null
exit 0
SESSION

run_session
echo "e2e: every close request ended fenrik at once; the active pane and the read-only file held"
