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
build=${1:?usage: compare_entry_commands.sh BUILD-DIR}
work=$(mktemp -d /tmp/fenrik-entry-bench-XXXXXX)
memory="$work/tmpfs"
mkdir -p "$work/disk" "$memory"
cleanup() {
  mountpoint -q "$memory" && umount "$memory"
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

measure() {  # measure LABEL DIRECTORY
  local csv
  csv=$(FENRIK_ENTRY_BENCH_DIR="$2" "$build/bench/entry_commands_bench" --benchmark_format=csv \
        --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true 2>/dev/null)
  median() { echo "$csv" | awk -F, -v name="$1" 'index($1, "\"" name "/") == 1 && $1 ~ /_median"$/ { print $3 }'; }
  awk -v label="$1" \
      -v tree="$(median DeleteTree)" -v rmtree="$(median RmRfTree)" \
      -v flat="$(median DeleteFlat)" -v rmflat="$(median RmRfFlat)" \
      -v touch="$(median TouchFlat)" -v tool="$(median TouchTool)" \
      -v attr="$(median SetAttributesFlat)" -v chmod="$(median ChmodTool)" 'BEGIN {
    printf "%s:\n", label
    printf "  delete 20,000 files in 2,040 directories: %.0f ms, rm -rf %.0f ms: %.2fx (goal <= 1.1x)\n", tree, rmtree, tree / rmtree
    printf "  delete a directory of 100,000 files:      %.0f ms, rm -rf %.0f ms: %.2fx (goal <= 1.1x)\n", flat, rmflat, flat / rmflat
    printf "  touch 100,000 files:                      %.0f ms, touch %.0f ms: %.2fx\n", touch, tool, touch / tool
    printf "  read-only on/off on 100,000 files:        %.0f ms, chmod %.0f ms: %.2fx\n", attr, chmod, attr / chmod
  }'
}

measure "on the disk ($(df --output=fstype /tmp | tail -n 1))" "$work/disk"
if mount -t tmpfs -o size=2g none "$memory" 2>/dev/null; then
  measure "on a tmpfs" "$memory"
else
  echo "no tmpfs could be mounted: the measurement in memory is skipped"
fi
