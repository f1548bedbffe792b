#!/usr/bin/env bash
# The file-system service beside the tools a user would use instead, as ratios of interleaved
# repetitions (bench/report.py: medians with ranges, wall and CPU time):
# - listing a directory of 100,000 entries through the search (which spreads its lookups over
#   up to four threads), beside a plain readdir + fstatat loop on one thread and on as many
#   threads as the search uses, and beside `find -maxdepth 1 -printf` (the same lookups and
#   one line per entry, no sort);
# - copying a 1 GiB file with CopyWholeFile beside `cp`, within one file system and onto a
#   tmpfs mounted for the run (skipped when this process may not mount).
#   bench/compare_fs.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_fs.sh BUILD-DIR}
make_work fs-bench
other="$work/other"
mkdir -p "$work/list" "$work/same"

make_entries "$work/list"
FENRIK_LISTING_DIR="$work/list" measure "$work/list.json" "$build/bench/listing_bench"
load_note
row "$work/list.json" "listing 100,000 entries: search / readdir+fstatat, same threads" \
    SearchListing ReaddirFstatatThreads "wall<=1.2"
row "$work/list.json" "listing 100,000 entries: search / readdir+fstatat, one thread" \
    SearchListing ReaddirFstatat -
row "$work/list.json" "listing 100,000 entries: search / find -printf" SearchListing FindPrintf -
rm -rf "$work/list"

make_big_file "$work/source"
if ! mount_tmpfs "$other" 1200m; then
  echo "no tmpfs could be mounted: the copy onto another file system is skipped"
  other=""
fi
FENRIK_COPY_SOURCE="$work/source" FENRIK_COPY_SAME="$work/same" FENRIK_COPY_OTHER="$other" \
  measure "$work/copy.json" "$build/bench/copy_bench"
load_note
row "$work/copy.json" "1 GiB copy, one file system: CopyWholeFile / cp" \
    WholeFileCopySameFs CpSameFs "wall<=1.05"
if [ -n "$other" ]; then
  row "$work/copy.json" "1 GiB copy onto a tmpfs: CopyWholeFile / cp" \
      WholeFileCopyOtherFs CpOtherFs "wall<=1.05"
fi
