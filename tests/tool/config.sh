#!/usr/bin/env bash
# config-dump and config-build on files made byte by byte here: a dump built back gives the
# same bytes, and files Fenrik would not read are refused with exit status 2.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
zeros() { head -c "$1" /dev/zero; }
# A string element: 16-bit length, then the bytes given as a printf format.
str() { local text; text=$(printf "$1"; echo x); text=${text%x}
        local n=${#text}; printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8)))"
        printf '%s' "$text"; }

# $1: the bank flag byte; any value but 0 means present, the writer always writes 1.
make_file() {
  LC_ALL=C
  str 'Fenrik'; str '(c) \x81\x8d\x8f\x90\x9d'; str ''; printf '\x01'   # version 1
  printf "\\x0$1"; str 'Gr\xf6\xdfe'                                         # bank 0
  for i in $(seq 20); do str "P$i"; done
  for i in $(seq 30); do
    str "K$i"; str 'Titel'; str '?.?'; str '"MZ"'; str 'EDIT.EXE %%s'; str 'TXT;DOC'
    printf '\x12'; printf '\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07'
  done
  zeros 7; printf '\x00\x01'                                              # bank 0, right pane
  for pane in 0 1; do
    printf '\x01\x01\x00\x01\x00\x00'; str 'C:\\WORK'
    printf '\x01\x00\x01\x01\x01\x01\x01\x01\x00\x00\x20\x00\x00\x00'
    printf '\x00\x00\x21\x00\x7d\xbf\x21\x00'; str '*.TXT'; printf 'NEG\x00ZA\x00'
  done
  for font in $(seq 7); do
    printf '\xf4\xff'; zeros 6; printf '\x90\x01'; zeros 8; printf 'Arial\x00\xcc'; zeros 25
  done
  for value in 1 1 5 5 5 8 3; do printf "\\x00\\x00\\x0$value\\x00"; done
  printf 'tail'
}

make_file 1 > original.cfg
make_file 2 > flag2.cfg
"$tool" config-dump original.cfg > dump.json || fail "config-dump refused a good file"
for expected in '"name": "Größe"' '"faceName": "Arial"' '"displayOrder": "NEG"' \
                '"trailing": "7461696c"' '"WaitForEnd": 7'; do
  grep -q "$expected" dump.json || fail "the dump lacks $expected"
done
"$tool" config-build dump.json rebuilt.cfg || fail "config-build refused its own dump"
cmp original.cfg rebuilt.cfg || fail "dump and build changed the file"
"$tool" config-dump flag2.cfg > dump2.json
"$tool" config-build dump2.json rebuilt2.cfg
cmp original.cfg rebuilt2.cfg || fail "a bank flag of 2 is not written as 1"

# A file that fits exactly in the documented layout with one empty bank.
echo '{"banks": [{}]}' > small.json
"$tool" config-build small.json small.cfg
[ "$(wc -c < small.cfg)" -eq 1361 ] || fail "a file with one empty bank is not 1361 bytes"

# Refusals: exit status 2 and one German line.
expect_refusal() {
  local what=$1 status=0; shift
  "$tool" "$@" > out.txt 2> err.txt || status=$?
  [ "$status" -eq 2 ] || fail "$what: exit status $status"
  [ "$(wc -l < err.txt)" -eq 1 ] && grep -q '^fenrik-tool: ' err.txt || fail "$what: message"
}
printf '\x06\x00fenrik' > lower.cfg
expect_refusal "wrong identification" config-dump lower.cfg
head -c 1000 original.cfg > cut.cfg
expect_refusal "cut-off file" config-dump cut.cfg
grep -q 'endet vorzeitig' err.txt || fail "cut-off file: reason"
echo '{"banks": [{"name": 7}]}' > bad.json
expect_refusal "wrong JSON type" config-build bad.json out.cfg
echo '{"currentBank": 3, "banks": [{}]}' > empty.json
expect_refusal "current bank empty" config-build empty.json out.cfg
mkdir folder.json
expect_refusal "a directory as JSON" config-build folder.json out.cfg
grep -q 'kann nicht gelesen werden' err.txt || fail "a directory as JSON: reason"
echo '{"banks": [{}], "version": 1e999}' > huge.json
expect_refusal "number beyond every type" config-build huge.json out.cfg
grep -q 'kein gültiges JSON' err.txt || fail "number beyond every type: reason"
echo '{"banks": [{"name": "Bank → 2"}]}' > arrow.json
expect_refusal "a character CP1252 lacks" config-build arrow.json out.cfg
grep -q 'banks\[0\].name' err.txt || fail "a character CP1252 lacks: field"
# 2^64 - 12 must not wrap around to -12.
echo '{"banks": [{}], "fonts": [{"height": 18446744073709551604}]}' > wrap.json
expect_refusal "unsigned number out of range" config-build wrap.json out.cfg
grep -q 'fonts\[0\].height' err.txt || fail "unsigned number out of range: field"
[ ! -e out.cfg ] || fail "a refused build wrote its file"
echo "ok"
