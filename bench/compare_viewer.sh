#!/usr/bin/env bash
# The viewer on sparse files of 4 GiB: time to the first painted page as text and as hex, and
# End then Home, beside `head -c 64K` of the same file (the first page a terminal tool shows),
# as medians of repetitions run in random interleaving, offscreen and under Xvfb.
#   bench/compare_viewer.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_viewer.sh BUILD-DIR}
bench_program "$build" qt_viewer_bench
make_work viewer-bench
python3 - "$work/text" "$work/hex" <<'PY'
import os, sys
size = 4 << 30
lines = "".join("Zeile %d des Protokolls\n" % i for i in range(4000)).encode()[:65536]
for path, text in ((sys.argv[1], True), (sys.argv[2], False)):
    with open(path, "wb") as f:
        f.truncate(size)
        if text:
            f.write(lines)
            f.seek(size - len(lines))
            f.write(lines)
PY
# The median CPU time of a benchmark, beside its wall time.
cpu_median_of() {
  echo "$1" | awk -F, -v name="$2" 'index($1, "\"" name "/") == 1 && $1 ~ /_median"$/ { print $4 }'
}
# "min-max" of the repetitions' real times of a benchmark.
range_of() {
  echo "$1" | awk -F, -v name="$2" 'index($1, "\"" name "/") == 1 && $1 !~ /_(mean|median|stddev|cv)"$/ {
      if (n == 0 || $3 < lo) lo = $3; if (n == 0 || $3 > hi) hi = $3; n++ }
    END { printf "%.1f-%.1f", lo, hi }'
}
report() {
  local platform=$1 csv=$2 text hex keys head cpu
  text=$(median_of "$csv" FirstPageText)
  hex=$(median_of "$csv" FirstPageHex)
  keys=$(median_of "$csv" EndKey)
  head=$(median_of "$csv" HeadFirstPage)
  cpu=$(cpu_median_of "$csv" FirstPageText)
  values "%s: first page of 4 GiB as text %.1f ms, as hex %.1f ms (goal <= 100 ms); End and Home %.1f ms; head -c 64K %.1f ms" \
         "$platform" "$text" "$hex" "$keys" "$head"
  values "%s: CPU of the first page as text %.1f ms; ranges over the repetitions: text %s ms, hex %s ms" \
         "$platform" "$cpu" "$(range_of "$csv" FirstPageText)" "$(range_of "$csv" FirstPageHex)"
  ratio "$platform: first page as text / head -c 64K: %.2fx" "$text" "$head"
}
run_platform() {
  FENRIK_VIEW_TEXT="$work/text" FENRIK_VIEW_HEX="$work/hex" \
    "$@" --benchmark_format=csv --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true 2>/dev/null
}
report offscreen "$(QT_QPA_PLATFORM=offscreen run_platform "$program")"
if command -v xvfb-run >/dev/null; then
  report xcb "$(QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' \
                 env FENRIK_VIEW_TEXT="$work/text" FENRIK_VIEW_HEX="$work/hex" "$program" \
                 --benchmark_format=csv --benchmark_repetitions=5 \
                 --benchmark_enable_random_interleaving=true 2>/dev/null)"
fi
