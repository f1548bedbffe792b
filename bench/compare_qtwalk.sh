#!/usr/bin/env bash
# What the progress window costs the commands that walk marked entries (bench/qt_walk_bench.cpp):
# each command on the real widgets with its window as the program shows it, beside the same
# command whose window the window system refused ("Lösche" with its window beside `rm -rf` is
# the headline of compare_entry_commands.sh). Under Xvfb (the window mapped and painted by an X server) when xvfb-run
# is there, else offscreen; on the disk under /tmp and, when this process may mount one, on a
# tmpfs, where the kernel's own work is smallest and the window's share shows most.
#   bench/compare_qtwalk.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_qtwalk.sh BUILD-DIR}
bench_program "$build" qt_walk_bench
make_work qtwalk
mkdir -p "$work/disk"

compare() {  # compare LABEL DIRECTORY NAME
  local json="$work/walk-$3.json" platform=offscreen filter=--benchmark_filter=Window
  if command -v xvfb-run >/dev/null; then
    platform=xcb
    FENRIK_WALK_BENCH_DIR="$2" QT_QPA_PLATFORM=xcb \
      measure "$json" xvfb-run -a -s '-screen 0 1280x1024x24' "$program" "$filter"
  else
    FENRIK_WALK_BENCH_DIR="$2" QT_QPA_PLATFORM=offscreen measure "$json" "$program" "$filter"
  fi
  load_note
  local on="$1, $platform"
  row "$json" "$on: delete tree, with progress window / without" \
      DeleteTreeWithWindow DeleteTreeWithoutWindow "wall<=1.1"
  row "$json" "$on: delete 100,000 files, with progress window / without" \
      DeleteFlatWithWindow DeleteFlatWithoutWindow "wall<=1.1"
  row "$json" "$on: copy tree of 20,000 files, with progress window / without" \
      CopyTreeWithWindow CopyTreeWithoutWindow "wall<=1.1"
  row "$json" "$on: move 100,000 files, with progress window / without" \
      MoveFlatWithWindow MoveFlatWithoutWindow "wall<=1.1"
}

compare "disk ($(df --output=fstype /tmp | tail -n 1))" "$work/disk" disk
if mount_tmpfs "$work/tmpfs" 2g; then
  compare "tmpfs" "$work/tmpfs" tmpfs
else
  echo "no tmpfs could be mounted: the measurement in memory is skipped"
fi
