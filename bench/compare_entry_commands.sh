#!/usr/bin/env bash
# The commands that change entries in place beside the tools a user would use instead, on the
# same data, as ratios (medians of interleaved repetitions):
# - "Lösche" on a tree of 20,000 files in 2,040 directories and on a flat directory of 100,000
#   files, beside `rm -rf`: first as a user sees it, on the real widgets with its progress
#   window (bench/qt_walk_bench.cpp, under Xvfb where xvfb-run is there), then the command
#   alone without a screen;
# - "Touch" on 100,000 files beside `touch`, "Attribute Setzen" (read-only on, then off) beside
#   `chmod a-w` / `chmod u+w`, each tool called with 20,000 names at a time; "Touch" on a
#   marked directory of 20,000 files in 2,040 directories beside `find -type f -exec touch {} +`.
# Measured on the disk under /tmp and, when this process may mount one, on a tmpfs, where the
# kernel's own work is smallest and the program's share shows most.
# Beside them the system calls the commands cannot do without (a look, the read of the stored
# DOS attributes, the change) in a plain loop: how near the tools a command can come at all.
#   bench/compare_entry_commands.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_entry_commands.sh BUILD-DIR}
make_work entry-bench
mkdir -p "$work/disk"

# The delete as a user sees it: the command on the widgets with its progress window.
delete_with_window() {  # delete_with_window LABEL DIRECTORY NAME
  local json="$work/window-$3.json" program="$build/bench/qt_walk_bench" platform=offscreen
  if [ ! -x "$program" ]; then
    echo "$1: delete with its progress window not measured (no Qt 6: qt_walk_bench not built)"
    return
  fi
  mkdir -p "$2/window"
  if command -v xvfb-run >/dev/null; then
    platform=xcb
    FENRIK_WALK_BENCH_DIR="$2/window" QT_QPA_PLATFORM=xcb measure "$json" \
      xvfb-run -a -s '-screen 0 1280x1024x24' "$program" --benchmark_filter='^(DeleteTreeWithWindow|DeleteFlatWithWindow|RmRf)'
  else
    FENRIK_WALK_BENCH_DIR="$2/window" QT_QPA_PLATFORM=offscreen measure "$json" "$program" \
      --benchmark_filter='^(DeleteTreeWithWindow|DeleteFlatWithWindow|RmRf)'
  fi
  load_note
  row "$json" "$1: delete 20,000 files in 2,040 directories, progress window ($platform) / rm -rf" \
      DeleteTreeWithWindow RmRfTree "wall<=1.1"
  row "$json" "$1: delete a directory of 100,000 files, progress window ($platform) / rm -rf" \
      DeleteFlatWithWindow RmRfFlat "wall<=1.1"
  rm -rf "$2/window"
}

compare() {  # compare LABEL DIRECTORY
  delete_with_window "$@"
  local json="$work/entry-$3.json"
  FENRIK_ENTRY_BENCH_DIR="$2" measure "$json" "$build/bench/entry_commands_bench"
  load_note
  row "$json" "$1: delete 20,000 files in 2,040 directories, no screen / rm -rf" DeleteTree RmRfTree "wall<=1.1"
  row "$json" "$1: delete a directory of 100,000 files, no screen / rm -rf" DeleteFlat RmRfFlat "wall<=1.1"
  row "$json" "$1: Touch 100,000 files / touch" TouchFlat TouchTool "wall<=1.2"
  row "$json" "$1: Attribute Setzen on 100,000 files / chmod" SetAttributesFlat ChmodTool "wall<=1.2"
  row "$json" "$1: Touch a directory of 20,000 files in 2,040 directories / find -exec touch" \
      TouchTreeCommand TouchTreeTool "wall<=1.2"
  row "$json" "$1: Touch 100,000 files / its system calls in a loop" TouchFlat TouchFloor "wall<=1.1"
  row "$json" "$1: Attribute Setzen on 100,000 files / its system calls in a loop" \
      SetAttributesFlat ChmodFloor "wall<=1.1"
  row "$json" "$1: Touch's system calls in a loop (statx, getxattrat, utimensat) / touch" \
      TouchFloor TouchTool -
  row "$json" "$1: Attribute Setzen's system calls in a loop (fstatat, getxattrat, fchmodat) / chmod" \
      ChmodFloor ChmodTool -
}

compare "ext4 ($(df --output=fstype /tmp | tail -n 1))" "$work/disk" disk
if mount_tmpfs "$work/tmpfs" 2g; then
  compare "tmpfs" "$work/tmpfs" tmpfs
else
  echo "no tmpfs could be mounted: the measurement in memory is skipped"
fi
