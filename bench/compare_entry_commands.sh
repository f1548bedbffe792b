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

measure() {  # measure LABEL DIRECTORY
  local csv
  csv=$(FENRIK_ENTRY_BENCH_DIR="$2" interleaved "$build/bench/entry_commands_bench")
  echo "$1:"
  pair "  delete 20,000 files in 2,040 directories: %.0f ms, rm -rf %.0f ms: %.2fx (goal <= 1.1x)" \
       "$(median_of "$csv" DeleteTree)" "$(median_of "$csv" RmRfTree)"
  pair "  delete a directory of 100,000 files:      %.0f ms, rm -rf %.0f ms: %.2fx (goal <= 1.1x)" \
       "$(median_of "$csv" DeleteFlat)" "$(median_of "$csv" RmRfFlat)"
  pair "  touch 100,000 files:                      %.0f ms, touch %.0f ms: %.2fx" \
       "$(median_of "$csv" TouchFlat)" "$(median_of "$csv" TouchTool)"
  pair "  read-only on/off on 100,000 files:        %.0f ms, chmod %.0f ms: %.2fx" \
       "$(median_of "$csv" SetAttributesFlat)" "$(median_of "$csv" ChmodTool)"
}

measure "on the disk ($(df --output=fstype /tmp | tail -n 1))" "$work/disk"
if mount_tmpfs "$work/tmpfs" 2g; then
  measure "on a tmpfs" "$work/tmpfs"
else
  echo "no tmpfs could be mounted: the measurement in memory is skipped"
fi
