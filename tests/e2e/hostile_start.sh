#!/usr/bin/env bash
# Starts fenrik in a world-writable sticky directory (as /tmp is) where another user has left
# the start-up files: Fenrik.INI as a FIFO, which must not block the start, and Fenrik.CFG as
# a symbolic link into a private directory, which must never be written through. The program
# must come up (the file that cannot be saved reported once), close, and leave both as they
# were, with nothing created behind the link.
# Usage: hostile_start.sh FENRIK CLOSE-WINDOW
set -euo pipefail
fenrik=$(realpath "$1")
closer=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }
for command in xvfb-run xdotool xwininfo; do
  command -v "$command" >/dev/null || fail "$command fehlt (scripts/install-deps.sh)"
done
[ "$(id -u)" -eq 0 ] || { echo "e2e: skipped, giving a link to another user needs root"; exit 0; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 1777 "$work/shared"
mkdir -m 700 "$work/private"
mkfifo "$work/shared/Fenrik.INI"
ln -s "$work/private/Fenrik.CFG" "$work/shared/Fenrik.CFG"
chown -h 65534:65534 "$work/shared/Fenrik.CFG"

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -uo pipefail
fenrik=$1 closer=$2 work=$3 supp=$4
source "$5"
cd "$work/shared"
start_fenrik
# The FIFO would have blocked the start before any window: the notice must come.
notice=$(wait_for "Fenrik-Information" 60) || fail "no notice: the start hung or nothing was reported"
press_enter_on "$notice" || fail "Enter did not close the notice"
info=$(wait_for "Fenrik-Information" 60 "$notice") || fail "no information dialog"
press_enter_on "$info" || fail "Enter did not close the information dialog"
main=$(wait_for "Fenrik Version 1.3" 30) || fail "no main window"
"$closer" "$main" || fail "close request not sent"
ended_within 10 || fail "the close request was not handled"
wait "$pid" || fail "fenrik ended with status $?"
exit 0
SESSION

status=0
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
  bash "$work/session.sh" "$fenrik" "$closer" "$work" "$here/lsan.supp" "$here/session_lib.sh" ||
  status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/shared/fenrik.log" >&2 || true
  fail "the session ended with status $status"
fi
[ -p "$work/shared/Fenrik.INI" ] || fail "Fenrik.INI is no FIFO any more"
[ -L "$work/shared/Fenrik.CFG" ] || fail "the planted Fenrik.CFG link was replaced"
[ "$(stat -c %u "$work/shared/Fenrik.CFG")" = 65534 ] || fail "the link changed owner"
[ -z "$(ls -A "$work/private")" ] || fail "something was written behind the link: $(ls -A "$work/private")"
echo "e2e: a FIFO Fenrik.INI did not block the start; nothing was written through a planted link"
