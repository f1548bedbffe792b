#!/usr/bin/env bash
# fenrik-tool list on a small directory: the lines a pane shows, then its status line.
set -euo pipefail
tool=$(realpath "${1:?usage: list.sh FENRIK-TOOL}")
dir=$(mktemp -d /tmp/fenrik-list-XXXXXX)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
cd "$dir"
mkdir data data/DOS
head -c 1234 /dev/zero > data/README.TXT
head -c 7 /dev/zero > data/MAKEFILE
touch -d '1993-03-07 09:05:32' data/README.TXT data/DOS
touch -d '2005-01-02 03:04:06' data/MAKEFILE
chmod 444 data/README.TXT

failures=0
check() {  # check LABEL EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
check_code() {  # check_code LABEL EXPECTED-CODE COMMAND...
  local label=$1 expected=$2 code=0
  shift 2
  "$@" >/dev/null 2>&1 || code=$?
  [ "$code" = "$expected" ] || { echo "FAIL $label: exit $code, expected $expected"; failures=$((failures + 1)); }
}

lines='DOS             (Dir) 07.03.93 09:05:32 -d----
MAKEFILE            7 02.01.05 03:04:06 a-----
README   TXT     1234 07.03.93 09:05:32 a----r'
out=$("$tool" list data)
check "default view" "$lines" "$(echo "$out" | head -n 3)"
status=$(echo "$out" | tail -n 1)
case "$status" in
  "000/001 Dirs 000/002 Files "*"B Free") ;;
  *) echo "FAIL status line: $status"; failures=$((failures + 1)) ;;
esac
check "one line per entry and the status" 4 "$(echo "$out" | wc -l)"

# The DOS form of the same directory (C: is / without a Fenrik.INI) gives the same view.
dos="C:$(echo "$dir/data" | tr / '\\')"
# (the free space may change meanwhile: the disk is shared)
check "DOS path" "$(echo "$out" | sed '$d')" "$("$tool" list "$dos" | sed '$d')"

check "order and keys" '    DOS     
    MAKEFILE
TXT README  ' "$("$tool" list --order EN --sort byExt,bySize data | head -n 3)"

check "pattern filters files only" 'DOS     
README  ' "$("$tool" list --order N --pattern '*.txt' data | head -n 2)"
check "pattern status" "000/001 Dirs 000/001 Files " \
  "$("$tool" list --pattern '*.TXT' data | tail -n 1 | cut -c1-27)"

# A host path is a host path even when a name in it holds a backslash.
mkdir 'odd\name'
touch 'odd\name/INSIDE.TXT'
check "absolute host path with a backslash" "INSIDETXT" \
  "$("$tool" list --order NE "$dir/odd\\name" | head -n 1 | tr -d ' ')"

# Names with the characters DOS paths reserve show as they are and can be typed that way.
mkdir 'odd:dir'
touch 'odd:dir/a"b?.t*t'
check "host characters in a DOS path and in the lines" 'a"b?     t*t' \
  "$("$tool" list --order NE "C:$(echo "$dir/odd:dir" | tr / '\\')" | head -n 1)"

# Control characters in names are escaped: a newline cannot forge a second line and no escape
# sequence reaches the terminal.
mkdir ctl
touch "ctl/$(printf 'esc\033[31m')" "ctl/$(printf 'new\nline.txt')" "ctl/$(printf 'tab\tx')"
out=$("$tool" list --order NE ctl)
check "one line per entry" 4 "$(echo "$out" | wc -l)"
check "control characters escaped" 'esc\x1B[31m    
new\nline   txt
tab\tx         ' "$(echo "$out" | head -n 3)"
case "$out" in
  *$'\033'*) echo "FAIL an escape character reached the output"; failures=$((failures + 1)) ;;
esac
# So are they in a message that names the directory.
message=$("$tool" list "$dir/$(printf 'nicht\033[31mda\nhier')" 2>&1 >/dev/null || true)
check "one line of message" 1 "$(echo "$message" | wc -l)"
case "$message" in
  *$'\033'*) echo "FAIL an escape character reached a message"; failures=$((failures + 1)) ;;
  *'nicht\x1B[31mda\nhier'*) ;;
  *) echo "FAIL the message does not name the directory: $message"; failures=$((failures + 1)) ;;
esac

# The name and extension columns are as wide as the longest names (up to 40 and 10), so size,
# date and attributes line up; a longer name pushes only its own line.
mkdir wide
touch wide/a.c wide/x-terminal-emulator wide/libQt6Widgets.so.6 wide/notes.markdown
widths=$("$tool" list wide | sed '$d' | awk '{ print length($0) }' | sort -u)
check "lines of one length" 1 "$(echo "$widths" | wc -l)"
check "name 19 and extension 8 wide" 'a                   c               0' \
  "$("$tool" list --order NEG wide | head -n 1)"
touch wide/a-name-of-more-than-forty-characters-in-all-of-it.txt
check "a longer name pushes its own line" \
  'a-name-of-more-than-forty-characters-in-all-of-it txt     ' \
  "$("$tool" list --order NE wide | grep '^a-name')"

# Links show what they lead to, marked after the attributes: '@', or '!' when nothing is there.
mkdir links links/ziel
head -c 5 /dev/zero > links/datei
touch -d '2005-01-02 03:04:06' links/ziel links/datei
ln -s ziel links/zu-verz
ln -s datei links/zu-datei
ln -s nirgends links/kaputt
out=$("$tool" list --order NGA links | sed '$d')
check "links marked" 'ziel        (Dir) -d----
zu-verz     (Dir) -d----@
datei           5 a-----
kaputt          8 a-----!
zu-datei        5 a-----@' "$out"

# Wide characters take two cells, a combining mark none, an escape as many as it shows: every
# line is as wide as the others in a terminal (coreutils measure with the C library's widths).
mkdir cells
touch cells/plain.txt "cells/$(printf '\xe6\x9d\xb1\xe4\xba\xac.txt')" \
  "cells/$(printf '\xf0\x9f\x98\x80 smile.md')" "cells/$(printf 'Cafe\xcc\x81.doc')" \
  "cells/$(printf 'esc\033[1m.sh')"
cell_widths=$("$tool" list cells | sed '$d' | while IFS= read -r line; do
  printf '%s\n' "$line" | LC_ALL=C.UTF-8 wc -L
done | sort -u)
check "lines of one width in cells" 1 "$(echo "$cell_widths" | wc -l)"

if [ -w /dev/full ]; then  # a full disk: the listing did not arrive
  check_code "failed output" 2 sh -c '"$1" list data > /dev/full' sh "$tool"
fi
# A wrong call is 1, a failure 2.
check_code "invalid pattern" 1 "$tool" list --pattern '(A' data
check_code "unknown sort key" 1 "$tool" list --sort byColour data
check_code "missing path" 1 "$tool" list --order N
check_code "missing value" 1 "$tool" list data --order
check_code "unknown option" 1 "$tool" list --colour data
check_code "missing directory" 2 "$tool" list "$dir/none"
# After -- a name that starts with '-' is a path, not an option.
mkdir -- -dir
touch -- -dir/A.TXT
check "an option's value after =" "A        TXT" "$("$tool" list --order=NE -- -dir | head -n 1)"
check "a directory named like an option" "A        TXT" "$("$tool" list --order NE -- -dir | head -n 1)"

[ "$failures" = 0 ] && echo "list: all checks passed"
exit "$failures"
