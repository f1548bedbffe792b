#!/usr/bin/env bash
# fenrik-tool match: printed names, exit codes and messages, as a user calls it.
#   bash match.sh /path/to/fenrik-tool
set -u
tool=$1
failures=0

# check NAME EXPECTED-STATUS EXPECTED-STDOUT EXPECTED-STDERR-SUBSTRING [--stdin TEXT] -- ARGS...
check() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 4
  local input=""
  local from_stdin=0
  if [ "$1" = "--stdin" ]; then
    input=$2
    from_stdin=1
    shift 2
  fi
  shift  # the --
  local out err status
  err=$(mktemp)
  if [ $from_stdin -eq 1 ]; then
    out=$(printf '%s' "$input" | "$tool" match "$@" 2>"$err")
  else
    out=$("$tool" match "$@" 2>"$err" </dev/null)
  fi
  status=$?
  local err_text
  err_text=$(cat "$err")
  rm -f "$err"
  if [ "$status" -ne "$want_status" ] || [ "$out" != "$want_out" ] ||
     { [ -n "$want_err" ] && [[ "$err_text" != *"$want_err"* ]]; } ||
     { [ -z "$want_err" ] && [ -n "$err_text" ]; }; then
    echo "FAIL $name: status $status (want $want_status)"
    echo "  stdout: $(printf '%q' "$out") (want $(printf '%q' "$want_out"))"
    echo "  stderr: $(printf '%q' "$err_text") (want $(printf '%q' "$want_err"))"
    failures=$((failures + 1))
  fi
}

nl=$'\n'
check "names as arguments" 0 "COMMAND.EXE${nl}setup.exe" "" \
  -- '*.EXE' COMMAND.EXE README.TXT setup.exe
check "none matches" 1 "" "" -- '*.EXE' README.TXT A.EXE.BAK
check "combined terms" 0 "WORD.EXE" "" -- '*.EXE&&!W*||WORD*' WIN.EXE WORD.EXE
check "names from standard input" 0 "b.com${nl}Übersicht.com" "" \
  --stdin "a.txt${nl}b.com${nl}Übersicht.com${nl}" -- '*.COM'
check "last line without newline" 0 "x.com" "" --stdin "a.txt${nl}x.com" -- '*.com'
check "empty input" 1 "" "" --stdin "" -- '*'
check "names keep their bytes" 0 "$(printf 'A\377B')" "" -- 'A?B' "$(printf 'A\377B')"
check "invalid pattern" 2 "" "fenrik-tool: ungültiges Muster: \"(A\"" -- '(A' A
check "invalid pattern, negated" 2 "" "ungültiges Muster" -- '!(' X
check "no pattern" 2 "" "Aufruf: fenrik-tool match" --
check "an unknown option" 2 "" "unbekannte Option \"-x\"" -- -x A
check "names like options after --" 0 "-h.EXE${nl}-x.exe" "" -- -- '*.EXE' -h.EXE -x.exe X.TXT
check "a pattern like an option after --" 0 "-x" "" -- -- '-*' -x x

# The message is one line.
lines=$("$tool" match "'xZZ" A 2>&1 >/dev/null | wc -l)
if [ "$lines" -ne 1 ]; then
  echo "FAIL invalid pattern message has $lines lines"
  failures=$((failures + 1))
fi

if [ $failures -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
