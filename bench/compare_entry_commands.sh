#!/usr/bin/env bash
# The commands that change entries in place beside the tools a user would use instead, on the
# same data, as ratios (medians of interleaved repetitions):
# - "Lösche" on a tree of 20,000 files in 2,040 directories and on a flat directory of 100,000
#   files, beside `rm -rf`;
# - "Touch" on 100,000 files beside `touch`, "Attribute Setzen" (read-only on, then off) beside
#   `chmod a-w` / `chmod u+w`, each tool called with 20,000 names at a time.
# Measured on the disk under /tmp and, when this process may mount one, on a tmpfs, where the
# kernel's own work is smallest and the program's share shows most.
#   bench/compare_entry_commands.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_entry_commands.sh BUILD-DIR}
make_work entry-bench
mkdir -p "$work/disk"

compare() {  # compare LABEL DIRECTORY
  local json="$work/entry-$3.json"
  FENRIK_ENTRY_BENCH_DIR="$2" measure "$json" "$build/bench/entry_commands_bench"
  load_note
  row "$json" "$1: delete 20,000 files in 2,040 directories / rm -rf" DeleteTree RmRfTree "wall<=1.1"
  row "$json" "$1: delete a directory of 100,000 files / rm -rf" DeleteFlat RmRfFlat "wall<=1.1"
  row "$json" "$1: Touch 100,000 files / touch" TouchFlat TouchTool "wall<=1.2"
  row "$json" "$1: Attribute Setzen on 100,000 files / chmod" SetAttributesFlat ChmodTool "wall<=1.2"
}

compare "ext4 ($(df --output=fstype /tmp | tail -n 1))" "$work/disk" disk
if mount_tmpfs "$work/tmpfs" 2g; then
  compare "tmpfs" "$work/tmpfs" tmpfs
else
  echo "no tmpfs could be mounted: the measurement in memory is skipped"
fi
