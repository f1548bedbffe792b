#!/usr/bin/env bash
# A big directory takes seconds to read, and the program handles no events meanwhile: the main
# window must be painted before the reading starts, so the user sees it at once. Both panes
# show a directory of 50,000 files; while the information dialog has not yet appeared (the
# reading still runs), the window must already show more than its bare background.
# Usage: paint_before_load.sh FENRIK WINDOW-SHOT FENRIK-TOOL
set -euo pipefail
fenrik=$(realpath "$1")
shot=$(realpath "$2")
tool=$(realpath "$3")
here=$(dirname "$(realpath "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }
for command in xvfb-run xdotool xwininfo; do
  command -v "$command" >/dev/null || fail "$command fehlt (scripts/install-deps.sh)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Gross"
(cd "$work/Gross" && seq -f 'datei%06g.dat' 1 50000 | xargs touch)
printf '[Laufwerke]\nC=%s\n' "$work" > "$work/Fenrik.INI"
cat > "$work/config.json" <<'JSON'
{"banks": [{"name": "Probe-Bank"}], "panes": [{"path": "C:\\Gross"}, {"path": "C:\\Gross"}]}
JSON
"$tool" config-build "$work/config.json" "$work/Fenrik.CFG" || fail "config-build"
rm "$work/config.json"

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -uo pipefail
fenrik=$1 shot=$2 work=$3 supp=$4
source "$5"
cd "$work"
start_fenrik
painted=no
for _ in $(seq 1200); do  # at most about two minutes
  kill -0 "$pid" 2>/dev/null || fail "fenrik ended while starting"
  [ -n "$(visible "Fenrik-Information")" ] && break  # the reading is over
  main=$(visible "Fenrik Version 1.3")
  if [ -n "$main" ] && [ "$("$shot" "$main" 2>/dev/null || echo 0)" -gt 1 ]; then
    # Still before the information dialog: the reading has not ended yet.
    if [ -z "$(visible "Fenrik-Information")" ]; then painted=yes; fi
    break
  fi
  sleep 0.05
done
[ "$painted" = yes ] || fail "the window stayed unpainted while the panes were read"
info=$(wait_for "Fenrik-Information" 120) || fail "no information dialog"
press_enter_on "$info" || fail "Enter did not close the information dialog"
wait_for "Fenrik Version 1.3" 30 > /dev/null || fail "no main window"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
SESSION

status=0
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
  bash "$work/session.sh" "$fenrik" "$shot" "$work" "$here/lsan.supp" "$here/session_lib.sh" \
  || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/fenrik.log" >&2 || true
  fail "the session ended with status $status"
fi
echo "e2e: the window was painted before the panes were read"
