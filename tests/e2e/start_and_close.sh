#!/usr/bin/env bash
# Starts fenrik under Xvfb in a fresh directory that holds a configuration, closes the
# information dialog with Enter and then the main window, and checks the exit status and the
# configuration written back on closing.
# Usage: start_and_close.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
tool=$(realpath "$3")

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run fehlt (Paket xvfb)"
command -v xdotool >/dev/null || fail "xdotool fehlt (Paket xdotool)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Daten/Unter"
echo inhalt > "$work/Daten/brief.txt"
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Probe-Bank"}], "activePane": 1,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\Daten\\Unter"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"
inode_before=$(stat -c %i "$work/Fenrik.CFG")

# Runs on the virtual display: the user's part, then the program's exit status.
cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# Every step waits for what it needs with a deadline instead of a fixed pause: a sanitizer
# build on a busy machine can take many seconds to show a window.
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
gone_within() {  # true when no window named exactly $1 is visible within $2 seconds
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -z "$(visible "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}
ended_within() {  # true when the program has ended within $1 seconds
  local deadline=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
cd "$work"
mkdir -m 700 -p "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" "$fenrik" > "$work/fenrik.log" 2>&1 &
pid=$!
info=$(wait_for "Fenrik-Information" 60) || { echo "no information dialog" >&2; kill $pid 2>/dev/null; exit 90; }
# A key pressed before the dialog has the keyboard focus is lost, so Enter is pressed again
# until the dialog is gone.
closed=no
for _ in $(seq 15); do
  xdotool windowfocus --sync "$info" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  if gone_within "Fenrik-Information" 2; then closed=yes; break; fi
done
[ "$closed" = yes ] || { echo "Enter did not close the information dialog" >&2; kill $pid; exit 94; }
main=$(wait_for "Fenrik Version 1.3" 30) || { echo "no main window" >&2; kill $pid 2>/dev/null; exit 91; }
"$closer" "$main" || { echo "close request not sent" >&2; kill $pid; exit 92; }
if ! ended_within 60; then
  echo "fenrik did not end after the close request" >&2
  kill $pid
  exit 93
fi
wait $pid
SESSION
status=0
# A random first display number keeps parallel test runs from racing for the same one.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
  bash "$work/session.sh" "$fenrik" "$closer" "$work" "$(dirname "$(realpath "$0")")/lsan.supp" \
  || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/fenrik.log" >&2 || true
  fail "fenrik ended with status $status"
fi

[ "$(stat -c %i "$work/Fenrik.CFG")" != "$inode_before" ] || fail "Fenrik.CFG was not saved"
"$tool" config-dump "$work/Fenrik.CFG" > "$work/dump.json" || fail "the saved file is unreadable"
# The dump writes JSON: each backslash of a path appears doubled.
for expected in '"name": "Probe-Bank"' '"activePane": 1' '"path": "C:\\Daten"' \
                '"path": "C:\\Daten\\Unter"'; do
  grep -qF "$expected" "$work/dump.json" || fail "the saved file lacks $expected"
done
echo "e2e: fenrik started, closed with status 0 and saved its configuration"
