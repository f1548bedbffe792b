#!/usr/bin/env bash
# Starts fenrik in a world-writable sticky directory (as /tmp is) where another user has left
# the start-up files: Fenrik.INI as a FIFO, which must not block the start, and Fenrik.CFG as
# a symbolic link into a private directory, which must never be written through. The program
# must come up (the file that cannot be saved reported once), close, and leave both as they
# were, with nothing created behind the link.
# Usage: hostile_start.sh FENRIK CLOSE-WINDOW
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer -- "$@"
need_commands
[ "$(id -u)" -eq 0 ] || { echo "e2e: skipped, giving a link to another user needs root"; exit 0; }

new_work
mkdir -m 1777 "$work/shared"
mkdir -m 700 "$work/private"
mkfifo "$work/shared/Fenrik.INI"
ln -s "$work/private/Fenrik.CFG" "$work/shared/Fenrik.CFG"
chown -h 65534:65534 "$work/shared/Fenrik.CFG"

cat > "$work/session.sh" <<'SESSION'
cd "$work/shared"
start_fenrik
# The FIFO would have blocked the start before any window: the notice must come.
reach_main_window_after_notice
close_and_wait 10
exit 0
SESSION

run_session --log "$work/shared/fenrik.log"
[ -p "$work/shared/Fenrik.INI" ] || fail "Fenrik.INI is no FIFO any more"
[ -L "$work/shared/Fenrik.CFG" ] || fail "the planted Fenrik.CFG link was replaced"
[ "$(stat -c %u "$work/shared/Fenrik.CFG")" = 65534 ] || fail "the link changed owner"
[ -z "$(ls -A "$work/private")" ] || fail "something was written behind the link: $(ls -A "$work/private")"
echo "e2e: a FIFO Fenrik.INI did not block the start; nothing was written through a planted link"
