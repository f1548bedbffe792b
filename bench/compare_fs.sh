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
work=$(mktemp -d /tmp/fenrik-fs-bench-XXXXXX)
other="$work/other"
mkdir -p "$work/list" "$work/same" "$other"
cleanup() {
  mountpoint -q "$other" && umount "$other"
  rm -rf "$work"
}
trap cleanup EXIT

make_entries "$work/list"

csv=$(FENRIK_LISTING_DIR="$work/list" "$build/bench/listing_bench" --benchmark_format=csv 2>/dev/null)
ours=$(time_of "$csv" SearchListing/min_time:2.000/real_time)
floor=$(time_of "$csv" ReaddirFstatat/min_time:2.000/real_time)
ls=$(time_of "$csv" LsLong/min_time:2.000/real_time)
awk -v ours="$ours" -v floor="$floor" -v ls="$ls" 'BEGIN {
  printf "listing 100,000 entries: search %.1f ms, readdir+fstatat %.1f ms, ls -l %.1f ms\n", ours, floor, ls
  printf "search / readdir+fstatat: %.2fx (goal <= 1.2x)\n", ours / floor
  printf "search / ls -l:           %.2fx (goal < 0.4x)\n", ours / ls
}'
rm -rf "$work/list"

head -c $((1 << 30)) /dev/urandom > "$work/source"
sync  # its write-back would otherwise fall into the first measurements
if ! mount -t tmpfs -o size=1200m none "$other" 2>/dev/null; then
  echo "no tmpfs could be mounted: the copy onto another file system is skipped"
  other=""
fi
csv=$(FENRIK_COPY_SOURCE="$work/source" FENRIK_COPY_SAME="$work/same" FENRIK_COPY_OTHER="$other" \
      "$build/bench/copy_bench" --benchmark_format=csv --benchmark_repetitions=3 \
      --benchmark_enable_random_interleaving=true 2>/dev/null)
median_of() { echo "$csv" | awk -F, -v name="\"$1/iterations:5/real_time_median\"" '$1 == name { print $3 }'; }
ours=$(median_of WholeFileCopySameFs)
cp=$(median_of CpSameFs)
awk -v ours="$ours" -v cp="$cp" 'BEGIN {
  printf "1 GiB copy, one file system: CopyWholeFile %.0f ms, cp %.0f ms: %.2fx (goal <= 1.05x)\n", ours, cp, ours / cp
}'
if [ -n "$other" ]; then
  ours=$(median_of WholeFileCopyOtherFs)
  cp=$(median_of CpOtherFs)
  awk -v ours="$ours" -v cp="$cp" 'BEGIN {
    printf "1 GiB copy onto a tmpfs:     CopyWholeFile %.0f ms, cp %.0f ms: %.2fx (goal <= 1.05x)\n", ours, cp, ours / cp
  }'
fi
