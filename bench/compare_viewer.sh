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
# The first page as text and as hex, and End then Home, each beside `head -c 64K`: the
# times of the first page are printed with each row (goal: under 100 ms).
report() {
  load_note
  row "$2" "$1: viewer, first page of 4 GiB as text / head -c 64K" \
      FirstPageText HeadFirstPage "-"
  row "$2" "$1: viewer, first page of 4 GiB as hex / head -c 64K" FirstPageHex HeadFirstPage "-"
  row "$2" "$1: viewer, End and Home / head -c 64K" EndKey HeadFirstPage "-"
}
export FENRIK_VIEW_TEXT="$work/text" FENRIK_VIEW_HEX="$work/hex"
on_each_platform report "$program"
