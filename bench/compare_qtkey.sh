#!/usr/bin/env bash
# One cursor key in a pane of 100,000 and of 1,000,000 entries on the real program (caret,
# mark, status line, repaint), per key and as the ratio of the two: a key must cost the same
# in any directory. Offscreen, and under Xvfb when xvfb-run is there.
#   bench/compare_qtkey.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_qtkey.sh BUILD-DIR}
bench_program "$build" qt_key_bench
report() {
  local platform=$1 csv=$2 small large
  small=$(time_of "$csv" CursorKey/100000/iterations:2000/real_time)
  large=$(time_of "$csv" CursorKey/1000000/iterations:2000/real_time)
  values "%s: one key at 100,000 entries %.0f us, at 1,000,000 entries %.0f us" "$platform" "$small" "$large"
  ratio "$platform: 1,000,000 / 100,000 entries: %.2fx" "$large" "$small"
}
on_each_platform report "$program"
