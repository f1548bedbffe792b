# Shared by the end-to-end scripts (sourced, not run). A script sources it for the work
# directory, the start-up files and the checks after the session; run_session sources it again
# on the virtual display, before the session's own steps, with fenrik, closer, tool, work and
# supp handed over. Every wait has a deadline instead of a fixed pause: a sanitizer build on a
# busy machine can take many seconds to show a window.

e2e_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

# Says what went wrong (and, when the program had ended already, with which status), ends the
# program if it still runs and stops the script.
fail() {
  local ended=""
  if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null
    ended=" (fenrik had ended, with status $?)"
  fi
  echo "FAIL: $*$ended" >&2
  [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null
  exit 1
}

# ---- Before and after the session --------------------------------------------------------

# Sets each variable named before -- to the full path of the argument in its place after it:
# the session runs in another directory.
take_paths() {
  local names=()
  while [ "$1" != -- ]; do names+=("$1"); shift; done
  shift
  local name
  for name in "${names[@]}"; do
    [ -n "${1:-}" ] || fail "$(basename "$0") takes the paths of: ${names[*]}"
    printf -v "$name" '%s' "$(realpath "$1")"
    shift
  done
}

# Fails at once, naming the package script, when a tool the session drives is missing: those
# every session needs and the further ones given.
need_commands() {
  local command
  for command in Xvfb xdotool xwininfo "$@"; do
    command -v "$command" >/dev/null || fail "$command fehlt (scripts/install-deps.sh)"
  done
}

# Makes the work directory (sets work) and removes it when the script ends, whatever ends it;
# the command $1, when given, runs first (it may free what would stop the removal).
new_work() {
  work=$(mktemp -d)
  e2e_before_cleanup=${1:-}
  trap 'e2e_cleanup' EXIT
}
e2e_cleanup() {
  [ -z "$e2e_before_cleanup" ] || "$e2e_before_cleanup"
  rm -rf "$work"
}

# Writes the drive table the program reads at start: each argument is LETTER=HOST-DIRECTORY.
write_ini() {
  local drive
  {
    printf '[Laufwerke]\n'
    for drive in "$@"; do printf '%s\n' "$drive"; done
  } > "$work/Fenrik.INI"
}

# Builds a configuration file from the JSON on standard input, into $1 (Fenrik.CFG in the work
# directory unless given); the JSON itself is not left behind.
build_config() {
  local out=${1:-$work/Fenrik.CFG}
  cat > "$work/config.json"
  "$tool" config-build "$work/config.json" "$out" || fail "config-build could not build $out"
  rm "$work/config.json"
}

# The inode of file $1: a file saved by replacing it gets a new one.
inode_of() { stat -c %i "$1"; }

# Runs the command given on a virtual display of its own and answers its status. The server
# picks a free display number itself and says which once it accepts connections (-displayfd):
# a number chosen here could be taken by a test started at the same moment, and the session
# would then fail to connect or talk to the other test's server. The server must not reset
# when its last client leaves: the session's first window searches come and go before the
# program connects, and with resets the program failed to connect ("could not connect to
# display") about once in 80 starts on a loaded machine, never without.
on_own_display() {
  local fifo="$work/display.fifo" display server status=0
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$fifo" 2>"$work/xvfb.log" &
  server=$!
  if ! read -r -t 60 display < "$fifo"; then
    kill "$server" 2>/dev/null
    cat "$work/xvfb.log" >&2
    echo "FAIL: the virtual display did not start within 60 s" >&2
    return 1
  fi
  rm -f "$fifo"
  DISPLAY=":$display" "$@" || status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  return "$status"
}

# Runs the steps in $work/session.sh (a bash script with this library loaded, in the work
# directory, unset variables and failed pipes as errors) on a virtual display of its own with
# the arguments given; fails, after showing the program's log (and each file named by a leading
# --log FILE), when it ends with any status but 0.
run_session() {
  local logs=("$work/fenrik.log" "$work/xvfb.log") status=0 log
  while [ "${1:-}" = --log ]; do logs+=("$2"); shift 2; done
  e2e_lib="$e2e_dir/session_lib.sh" supp="$e2e_dir/lsan.supp" fenrik="$fenrik" \
    closer="${closer:-}" tool="${tool:-}" work="$work" \
    on_own_display \
    bash -c 'set -uo pipefail; source "$e2e_lib"; cd "$work"; source "$work/session.sh"' \
    session.sh "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    for log in "${logs[@]}"; do cat "$log" >&2 2>/dev/null || true; done
    fail "the session${1:+ ($*)} ended with status $status"
  fi
}

# Fails unless the configuration file ($2, the work directory's Fenrik.CFG unless given) was
# written anew, a new inode, since it had inode $1. $3 names the run in the message.
expect_saved_since() {
  [ "$(inode_of "${2:-$work/Fenrik.CFG}")" != "$1" ] || fail "${3:+$3: }Fenrik.CFG was not saved"
}

# Fails unless file $1 holds the text $2 (one line); says what it holds instead.
expect_content() {
  local found
  found=$(cat "$1" 2>&1) || fail "${1#"$work/"} cannot be read: $found"
  [ "$found" = "$2" ] || fail "${1#"$work/"} holds '$found', expected '$2'"
}

# Fails unless the modification date of file $1 is the day $2 (YYYY-MM-DD); $3 says why.
expect_day() {
  local found
  found=$(date -r "$1" +%F) || fail "${1#"$work/"} cannot be read"
  [ "$found" = "$2" ] || fail "${1#"$work/"} is dated $found, expected $2${3:+ ($3)}"
}

# Writes the saved configuration ($2, or the work directory's Fenrik.CFG) as JSON into $1.
dump_config() {
  "$tool" config-dump "${2:-$work/Fenrik.CFG}" > "$1" \
    || fail "the saved file ${2:-Fenrik.CFG} is unreadable (dumping it into $(basename "$1"))"
}

# Fails unless the dump $1 holds each of the further arguments as it stands (a backslash of a
# path appears doubled in the JSON); shows the dump when one is missing.
expect_in_dump() {
  local dump=$1 expected
  shift
  for expected in "$@"; do
    if ! grep -qF -- "$expected" "$dump"; then
      cat "$dump" >&2
      fail "the saved file lacks $expected (its dump $(basename "$dump") is above)"
    fi
  done
}

# ---- On the virtual display --------------------------------------------------------------

# The id of the first visible window named exactly $1 (a pattern), or nothing.
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }

# Whether window $1 is still on the screen.
shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Prints the id of the first visible window named exactly $1 other than $3, within $2 seconds;
# fails when the program ends first.
wait_for() {
  local deadline=$((SECONDS + $2)) id
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      if [ "$id" != "${3:-}" ]; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}

# True when window $1 has left the screen within $2 seconds.
gone_within() { until_within "$2" not_shown "$1"; }
not_shown() { ! shown "$1"; }

# True when no window named exactly $1 is on the screen within $2 seconds: stricter than
# gone_within where a second window of the same name could take the first one's place.
name_gone_within() { until_within "$2" none_visible "$1"; }
none_visible() { [ -z "$(visible "$1")" ]; }

# True when the command $2... succeeds within $1 seconds.
until_within() {
  local deadline=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$deadline" ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# True when the program has ended within $1 seconds (fractions allowed).
ended_within() {
  local tries
  tries=$(awk -v s="$1" 'BEGIN { print int(s * 20) }')
  for _ in $(seq "$tries"); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  ! kill -0 "$pid" 2>/dev/null
}

# Presses key $2 on window $1 until it is gone (with $3, until no window of that name is
# left): a key pressed before the window has the keyboard focus is lost.
press_until_gone() {
  for _ in $(seq 15); do
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --clearmodifiers "$2"
    if [ -n "${3:-}" ]; then
      name_gone_within "$3" 2 && return 0
    else
      gone_within "$1" 2 && return 0
    fi
  done
  return 1
}

# Presses Enter on window $1 until it is gone (see press_until_gone; $2 the name).
press_enter_on() { press_until_gone "$1" Return "${2:-}"; }

# Starts fenrik in the current directory with the further environment VAR=VALUE given; its
# output goes to fenrik.log. Sets pid.
start_fenrik() {
  mkdir -m 700 -p "$PWD/runtime"
  env "$@" XDG_RUNTIME_DIR="$PWD/runtime" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" "$fenrik" >> "$PWD/fenrik.log" 2>&1 &
  pid=$!
}

# The start as the user sees it: the information dialog (a window other than $3) within $1
# seconds, closed with Enter, then the main window within 30 (sets main). $2 names the run in
# the messages.
reach_main_window() {
  local prefix=${2:+$2: } info
  info=$(wait_for "Fenrik-Information" "$1" "${3:-}") || fail "${prefix}no information dialog within $1 s"
  press_enter_on "$info" || fail "${prefix}Enter did not close the information dialog"
  main=$(wait_for "Fenrik Version 1.3" 30) || fail "${prefix}no main window within 30 s"
}

# A start that reports a start-up file first: that notice within 60 seconds, closed with
# Enter, then the start as reach_main_window sees it. $1 names the run in the messages.
reach_main_window_after_notice() {
  local prefix=${1:+$1: } notice
  notice=$(wait_for "Fenrik-Information" 60) || fail "${prefix}no notice within 60 s: the start hung or nothing was reported"
  press_enter_on "$notice" || fail "${prefix}Enter did not close the notice"
  reach_main_window 60 "${1:-}" "$notice"
}

# A box named $1 (a pattern) comes within $2 seconds and Enter closes it: no window of that
# name is left. $3 says what the box is in the messages.
close_box_with_enter() {
  local box
  box=$(wait_for "$1" "$2") || fail "no $3 within $2 s"
  press_enter_on "$box" "$1" || fail "Enter did not close the $3"
}

# Sends the program's main window the close request a window manager sends for Alt+F4.
send_close() { "$closer" "$main" || fail "${1:+$1: }close request not sent"; }

# True when the program has ended within $1 seconds with status 0; fails when it ended with
# another. $2 names the run in the messages.
await_end() {
  local prefix=${2:+$2: } status=0
  ended_within "$1" || fail "${prefix}fenrik did not end within $1 s after the close request"
  wait "$pid" || status=$?
  pid=""  # reaped: nothing is left to end or to ask
  [ "$status" -eq 0 ] || fail "${prefix}fenrik ended with status $status"
}

# The close request, then the end within $1 seconds (60 unless given) with status 0.
close_and_wait() {
  send_close
  await_end "${1:-60}"
}

# Presses each key in turn, with a moment after each for the program to follow.
keys() {
  local key
  for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.2; done
}

# Clicks at $1,$2 inside the main window.
click_at() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

# The left list gets the focus from a click into its empty lower part.
focus_left_list() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  click_at 110 220
  sleep 0.5
}

# From the left list, Tab goes to the right list, the two rows of path buttons and then the
# first action button; Right goes on along the row, $1 times.
to_action_button() {
  keys Tab Tab Tab Tab
  for _ in $(seq "${1:-0}"); do keys Right; done
}

# Types text $2 into the field that has the focus in window $1, a key every $3 ms (30 unless
# given); with --clear first, what the field held is replaced.
type_into() {
  local clear=no
  if [ "$1" = --clear ]; then clear=yes; shift; fi
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.3
  [ "$clear" = no ] || xdotool key --clearmodifiers ctrl+a
  xdotool type --delay "${3:-30}" "$2"
}

# A question opens with the focus on "Nein", the answer that loses nothing: Tab goes to "Ja"
# and Return presses it. True when the question is gone within 10 seconds.
answer_yes() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.5
  xdotool key --clearmodifiers Tab
  sleep 0.2
  xdotool key --clearmodifiers Return
  name_gone_within "Fenrik Systemmeldung" 10
}

# Starts openbox on the display and waits until it manages the screen (sets manager): focus
# and placement faults show only under a window manager.
start_window_manager() {
  openbox > "$work/openbox.log" 2>&1 &
  manager=$!
  until_within 10 managed || fail "openbox did not start within 10 s"
}
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
