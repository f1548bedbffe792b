#!/usr/bin/env bash
# "Bytes zählen" and "Kopieren Testen" over a marked tree in the real program, whose count
# readers read its directories on several threads while the window handles its events: the
# tree C:\Daten\Baum (40 directories of 25 files, a hard link, links to a directory outside
# and back up) and a file beside it are marked; each command shows its box, the marks stay (a
# second "Bytes zählen" counts again instead of finding nothing marked), no error is shown,
# nothing in or outside the tree changes, and the program ends cleanly.
# Usage: count_tree.sh FENRIK CLOSE-WINDOW FENRIK-TOOL
set -euo pipefail
source "$(dirname "$(realpath "$0")")/session_lib.sh"
take_paths fenrik closer tool -- "$@"
need_commands

new_work
mkdir -p "$work/Daten/Baum" "$work/aussen"
head -c 90000 /dev/urandom > "$work/aussen/gross.bin"
for d in $(seq 40); do
  mkdir "$work/Daten/Baum/d$d"
  for f in $(seq 25); do head -c $(( d * f )) /dev/zero > "$work/Daten/Baum/d$d/f$f"; done
done
ln "$work/Daten/Baum/d1/f1" "$work/Daten/Baum/d2/derselbe"
ln -s "$work/aussen" "$work/Daten/Baum/d3/hinaus"
ln -s .. "$work/Daten/Baum/d4/hinauf"
echo "eine Datei" > "$work/Daten/einzeln.txt"
write_ini C="$work"
build_config <<'JSON'
{"banks": [{"name": "Zählen", "actionButtons": [[
   {"caption": "Bytes", "actionCode": 36}, {"caption": "Testen", "actionCode": 38}]]}],
 "activePane": 0,
 "panes": [{"path": "C:\\Daten"}, {"path": "C:\\"}]}
JSON
snapshot() { (cd "$work" && find Daten aussen -printf '%p %y %s %n %T@ %l\n' | sort); }
before=$(snapshot)

cat > "$work/session.sh" <<'SESSION'
no_error() {
  [ -z "$(visible 'Fehler')" ] && [ -z "$(visible 'Fenrik Fehlermeldung')" ] \
    || fail "$1 showed an error"
}
start_fenrik
reach_main_window 60
focus_left_list
keys Home shift+End                                    # Baum and einzeln.txt marked
to_action_button 0
keys space                                             # "Bytes"
close_box_with_enter "Fenrik-Information" 60 "byte count"
no_error "the byte count"
keys Right space                                       # "Testen"
close_box_with_enter "Fenrik-Information" 60 "copy test verdict"
no_error "the copy test"
keys Left space                                        # "Bytes" again: the marks stayed
close_box_with_enter "Fenrik-Information" 60 "second byte count"
no_error "the second byte count"
close_and_wait 60
SESSION
run_session

[ "$(snapshot)" = "$before" ] || fail "the tree or what lies outside it changed: $(diff <(echo "$before") <(snapshot) | head)"
echo "e2e: Bytes zählen and Kopieren Testen counted the marked tree on several readers, kept the marks and changed nothing"
