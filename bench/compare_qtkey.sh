#!/usr/bin/env bash
# One cursor key in a pane of 100,000 and of 1,000,000 entries on the real program (caret,
# mark, status line, repaint), per key and as the ratio of the two: a key must cost the same
# in any directory. Offscreen, and under Xvfb when xvfb-run is there.
#   bench/compare_qtkey.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_qtkey.sh BUILD-DIR}
bench_program "$build" qt_key_bench
make_work qtkey
report() {
  load_note
  row "$2" "$1: one key in-process, 1,000,000 / 100,000 entries (flat: 1x)" \
      CursorKey/1000000 CursorKey/100000 "wall<=1.2" us
}
on_each_platform report "$program"
