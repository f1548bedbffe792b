# Shared by the sessions that run on the virtual display (sourced, not run). Every wait has a
# deadline instead of a fixed pause: a sanitizer build on a busy machine can take many seconds
# to show a window. The caller sets fenrik (the program) and runs it with start_fenrik.

# The id of the first visible window named exactly $1, or nothing.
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
gone_within() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    shown "$1" || return 0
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

# Presses Enter on window $1 until it is gone: a key pressed before the window has the
# keyboard focus is lost.
press_enter_on() {
  for _ in $(seq 15); do
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    if gone_within "$1" 2; then return 0; fi
  done
  return 1
}

# Starts fenrik in the current directory; its output goes to fenrik.log. Sets pid.
start_fenrik() {
  mkdir -m 700 -p "$PWD/runtime"
  XDG_RUNTIME_DIR="$PWD/runtime" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" "$fenrik" >> "$PWD/fenrik.log" 2>&1 &
  pid=$!
}

fail() { echo "FAIL: $*" >&2; kill "$pid" 2>/dev/null; exit 1; }
