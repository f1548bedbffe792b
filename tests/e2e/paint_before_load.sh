#!/usr/bin/env bash
# A big directory takes seconds to read, and the program handles no events meanwhile: the main
# window must be painted before the reading starts, so the user sees it at once. Both panes
# show a directory of 50,000 files; while the information dialog has not yet appeared (the
# reading still runs), the window must already show more than its bare background.
# Usage: paint_before_load.sh FENRIK WINDOW-SHOT FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik shot tool -- "$@"
need_commands

new_work
mkdir -p "$work/Gross"
(cd "$work/Gross" && seq -f 'datei%06g.dat' 1 50000 | xargs touch)
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Probe-Bank"}], "panes": [{"path": "C:\\Gross"}, {"path": "C:\\Gross"}]}
JSON

cat > "$work/session.sh" <<'SESSION'
shot=$1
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
reach_main_window 120
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
SESSION

run_session "$shot"
echo "e2e: the window was painted before the panes were read"
