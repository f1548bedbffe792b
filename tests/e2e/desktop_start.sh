#!/usr/bin/env bash
# Starts fenrik as the desktop's menu does: with the Exec line of the desktop entry, in the
# home directory. The configuration must go to the program's own directory, made on this first
# start ($XDG_CONFIG_HOME/fenrik, else ~/.config/fenrik), never among the user's files.
# Usage: desktop_start.sh FENRIK CLOSE-WINDOW FENRIK-TOOL DESKTOP-ENTRY
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool entry -- "$@"
need_commands

exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -r -a words <<< "$exec_line"
[ "${words[0]}" = fenrik ] || fail "the desktop entry does not start fenrik: $exec_line"
for word in "${words[@]}"; do
  case "$word" in %*) fail "the Exec line passes a field code the program would refuse: $word" ;; esac
done

new_work
mkdir -m 700 "$work/home" "$work/xdg"
: > "$work/exec_arguments"
for word in "${words[@]:1}"; do printf '%s\n' "$word" >> "$work/exec_arguments"; done

# Once with XDG_CONFIG_HOME unset, once with it set: the menu starts in the home directory.
cat > "$work/session.sh" <<'SESSION'
mapfile -t arguments < "$work/exec_arguments"
desktop_start() {
  cd "$work/home"
  mkdir -m 700 -p "$work/runtime"
  env "$@" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
    "$fenrik" "${arguments[@]}" >> "$work/fenrik.log" 2>&1 &
  pid=$!
}
desktop_start -u XDG_CONFIG_HOME
reach_main_window 60 "without XDG_CONFIG_HOME"
close_and_wait 60
desktop_start XDG_CONFIG_HOME="$work/xdg"
reach_main_window 60 "with XDG_CONFIG_HOME"
close_and_wait 60
SESSION
run_session

own="$work/home/.config/fenrik"
[ -f "$own/Fenrik.CFG" ] || fail "no Fenrik.CFG in $own: $(ls -A "$work/home" "$own" 2>&1 | tr '\n' ' ')"
[ "$(stat -c %a "$own")" = 700 ] && [ "$(stat -c %a "$work/home/.config")" = 700 ] \
  || fail "the configuration directory is not private: $(stat -c '%a %n' "$work/home/.config" "$own")"
[ -f "$work/xdg/fenrik/Fenrik.CFG" ] || fail "with XDG_CONFIG_HOME set, no Fenrik.CFG in it"
[ "$(ls -A "$work/home")" = .config ] || fail "files landed in the home directory: $(ls -A "$work/home")"
[ "$(ls -A "$work/home/.config")" = fenrik ] || fail "more than fenrik in ~/.config"
dump_config "$work/dump.json" "$own/Fenrik.CFG"
echo "e2e: the desktop entry's start kept Fenrik.CFG in the configuration directory, not in the home directory"
