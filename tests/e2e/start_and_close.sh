#!/usr/bin/env bash
# Starts fenrik under Xvfb in a fresh directory that holds a configuration, closes the
# information dialog with Enter and then the main window, and checks the exit status and the
# configuration written back on closing.
# Usage: start_and_close.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Daten/Unter"
echo inhalt > "$work/Daten/brief.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Probe-Bank"}], "activePane": 1,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\Daten\\Unter"}]}
JSON
inode_before=$(inode_of "$work/Fenrik.CFG")

cat > "$work/session.sh" <<'SESSION'
start_fenrik
reach_main_window 60
close_and_wait 60
SESSION
run_session

expect_saved_since "$inode_before"
dump_config "$work/dump.json"
expect_in_dump "$work/dump.json" '"name": "Probe-Bank"' '"activePane": 1' '"path": "C:\\Daten"' \
  '"path": "C:\\Daten\\Unter"'
echo "e2e: fenrik started, closed with status 0 and saved its configuration"
