#!/usr/bin/env bash
# The file-system service beside the tools a user would use instead, as ratios:
# - listing a directory of 100,000 entries through the search, beside a plain
#   readdir + fstatat loop (the floor) and `ls -l`;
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

csv=$(FENRIK_LISTING_DIR="$work/list" "$build/bench/listing_bench" --benchmark_format=csv 2>/dev/null)
ours=$(time_of "$csv" SearchListing/min_time:2.000/real_time)
floor=$(time_of "$csv" ReaddirFstatat/min_time:2.000/real_time)
ls=$(time_of "$csv" LsLong/min_time:2.000/real_time)
values "listing 100,000 entries: search %.1f ms, readdir+fstatat %.1f ms, ls -l %.1f ms" "$ours" "$floor" "$ls"
ratio "search / readdir+fstatat: %.2fx (goal <= 1.2x)" "$ours" "$floor"
ratio "search / ls -l:           %.2fx (goal < 0.4x)" "$ours" "$ls"
rm -rf "$work/list"

make_big_file "$work/source"
if ! mount_tmpfs "$other" 1200m; then
  echo "no tmpfs could be mounted: the copy onto another file system is skipped"
  other=""
fi
csv=$(FENRIK_COPY_SOURCE="$work/source" FENRIK_COPY_SAME="$work/same" FENRIK_COPY_OTHER="$other" \
      interleaved "$build/bench/copy_bench")
pair "1 GiB copy, one file system: CopyWholeFile %.0f ms, cp %.0f ms: %.2fx (goal <= 1.05x)" \
     "$(median_of "$csv" WholeFileCopySameFs)" "$(median_of "$csv" CpSameFs)"
if [ -n "$other" ]; then
  pair "1 GiB copy onto a tmpfs:     CopyWholeFile %.0f ms, cp %.0f ms: %.2fx (goal <= 1.05x)" \
       "$(median_of "$csv" WholeFileCopyOtherFs)" "$(median_of "$csv" CpOtherFs)"
fi
