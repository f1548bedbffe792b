#!/usr/bin/env bash
# A walk over 20,000 marked entries on the real widgets: with the progress window (texts, bars,
# the list line unmarked, the status field and a pump at every entry) beside the same walk
# without it, per entry and as a ratio. Offscreen, and under Xvfb when xvfb-run is there.
#   bench/compare_qtwalk.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_qtwalk.sh BUILD-DIR}
bench_program "$build" qt_walk_bench
report() {
  local platform=$1 csv=$2
  echo "$csv" | awk -F, -v platform="$platform" '
    $1 ~ /^"WalkWithProgress\// { with = $3 }
    $1 ~ /^"WalkWithoutProgress\// { without = $3 }
    END {
      n = 20000
      printf "%s: 20,000 entries with the progress window %.0f ms (%.1f us per entry), without %.0f ms (%.1f us per entry)\n", platform, with, with * 1000 / n, without, without * 1000 / n
      printf "%s: with / without the progress window: %.1fx\n", platform, with / without
    }'
}
on_each_platform report "$program"
