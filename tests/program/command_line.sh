#!/usr/bin/env bash
# The command lines of fenrik and fenrik-tool as a user or a script meets them: help and
# version on standard output with status 0, a wrong call refused on standard error with the
# usage line and status 1, a failure with status 2. None of these needs a display.
#   bash command_line.sh FENRIK FENRIK-TOOL
set -u
fenrik=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch datei
failures=0

# check STATUS STDOUT-PART STDERR-PART -- PROGRAM ARGS...: an empty part means that stream
# stays empty.
check() {
  local want_status=$1 want_out=$2 want_err=$3 status=0
  shift 4
  "$@" > out.txt 2> err.txt < /dev/null || status=$?
  local problem=""
  [ "$status" -eq "$want_status" ] || problem+=" status $status (want $want_status)"
  if [ -n "$want_out" ]; then
    grep -qF -- "$want_out" out.txt || problem+=" stdout lacks '$want_out'"
  else
    [ ! -s out.txt ] || problem+=" stdout not empty"
  fi
  if [ -n "$want_err" ]; then
    grep -qF -- "$want_err" err.txt || problem+=" stderr lacks '$want_err'"
  else
    [ ! -s err.txt ] || problem+=" stderr not empty"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $(basename "$1") ${*:2}:$problem"
    sed 's/^/  stdout: /' out.txt
    sed 's/^/  stderr: /' err.txt
    failures=$((failures + 1))
  fi
}

# No display: a call that needed one would fail differently, and none of these may.
unset DISPLAY WAYLAND_DISPLAY

usage="Aufruf: fenrik [-C VERZEICHNIS | -K]"
check 0 "$usage" "" -- "$fenrik" --help
check 0 "--konfigurationsverzeichnis" "" -- "$fenrik" -h
check 0 "Fenrik für Linux 1." "" -- "$fenrik" --version
check 1 "" "$usage" -- "$fenrik" --gibt-es-nicht
check 1 "" 'unbekannte Option "-q"' -- "$fenrik" -q
check 1 "" "zu -C fehlt das VERZEICHNIS" -- "$fenrik" -C
check 1 "" 'unerwartetes Argument "-C"' -- "$fenrik" -- -C /tmp
check 1 "" 'unerwartetes Argument "datei"' -- "$fenrik" datei
check 2 "" "existiert nicht" -- "$fenrik" -C "$work/fehlt"
check 2 "" "ist kein Verzeichnis" -- "$fenrik" -C datei
check 2 "" "ist kein Verzeichnis" -- env XDG_CONFIG_HOME="$work/datei" "$fenrik" -K
check 2 "" "Keine grafische Oberfläche" -- env -u QT_QPA_PLATFORM "$fenrik"
check 2 "" "Keine grafische Oberfläche" -- env -u QT_QPA_PLATFORM "$fenrik" -C "$work"
[ -f datei ] && [ ! -s datei ] || { echo "FAIL the file in the way was changed"; failures=$((failures + 1)); }

tool_usage="Aufruf: fenrik-tool BEFEHL"
check 0 "$tool_usage" "" -- "$tool" --help
check 0 "fenrik-tool (Fenrik für Linux) 1." "" -- "$tool" --version
check 0 "Aufruf: fenrik-tool list [--sort" "" -- "$tool" list --help
check 0 "Aufruf: fenrik-tool config-dump DATEI" "" -- "$tool" config-dump -h
check 1 "" "$tool_usage" -- "$tool"
check 1 "" "$tool_usage" -- "$tool" --bunt
check 1 "" 'unbekannter Befehl "malen"' -- "$tool" malen
check 1 "" "Aufruf: fenrik-tool config-dump DATEI" -- "$tool" config-dump --bunt Fenrik.CFG
check 1 "" "Aufruf: fenrik-tool config-build JSON DATEI" -- "$tool" config-build eins
# After -- every argument is a name: this one is looked for as a file, not read as an option.
check 2 "" "fenrik-tool: --help: " -- "$tool" config-dump -- --help

[ "$failures" -eq 0 ] && echo "command lines: all checks passed"
exit "$failures"
