#!/usr/bin/env bash
# Runs every fuzz target of a build for the given number of seconds each.
#   fuzz/run-all.sh SECONDS [BUILD-DIR]
set -euo pipefail
seconds=${1:-60}
build=${2:-build/test}
here=$(dirname "$0")
status=0
for target in "$build"/fuzz/*_fuzz; do
  echo "== $(basename "$target") for ${seconds}s"
  bash "$here/run-one.sh" "$target" "$seconds" || status=1
done
exit $status
