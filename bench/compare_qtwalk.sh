#!/usr/bin/env bash
# A walk over 20,000 marked entries on the real widgets: with the progress window (texts, bars,
# the list line unmarked, the status field and a pump at every entry) beside the same walk
# without it, per entry and as a ratio. Offscreen, and under Xvfb when xvfb-run is there.
#   bench/compare_qtwalk.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_qtwalk.sh BUILD-DIR}
bench_program "$build" qt_walk_bench
make_work qtwalk
report() {
  load_note
  row "$2" "$1: walk over 20,000 entries with the progress window / without" \
      WalkWithProgress WalkWithoutProgress "wall<=1.1"
}
on_each_platform report "$program"
