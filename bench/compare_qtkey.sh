#!/usr/bin/env bash
# One cursor key in a pane of 100,000 and of 1,000,000 entries on the real program (caret,
# mark, status line, repaint), per key and as the ratio of the two: a key must cost the same
# in any directory. Offscreen, and under Xvfb when xvfb-run is there.
#   bench/compare_qtkey.sh BUILD-DIR
set -euo pipefail
build=${1:?usage: compare_qtkey.sh BUILD-DIR}
program="$build/bench/qt_key_bench"
if [ ! -x "$program" ]; then
  echo "qt_key_bench was not built (no Qt 6): nothing to measure"
  exit 0
fi
report() {
  local platform=$1 csv=$2
  echo "$csv" | awk -F, -v platform="$platform" '
    $1 ~ /^"CursorKey\/100000\// { small = $3 }
    $1 ~ /^"CursorKey\/1000000\// { large = $3 }
    END {
      printf "%s: one key at 100,000 entries %.0f us, at 1,000,000 entries %.0f us\n", platform, small, large
      printf "%s: 1,000,000 / 100,000 entries: %.2fx\n", platform, large / small
    }'
}
report offscreen "$(QT_QPA_PLATFORM=offscreen "$program" --benchmark_format=csv 2>/dev/null)"
if command -v xvfb-run >/dev/null; then
  report xcb "$(QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' "$program" --benchmark_format=csv 2>/dev/null)"
fi
