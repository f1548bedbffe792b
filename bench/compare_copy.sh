#!/usr/bin/env bash
# Copy and move beside the tools a user would use instead, as ratios (medians of repetitions
# run in random interleaving):
# - a tree of 20,000 files of 1 to 16 KiB in about 2,000 directories: the copy engine, the copy
#   command with its progress window on the real widgets (offscreen), `cp -r`, and a plain
#   copy_file_range tree copy (the floor);
# - one file of 1 GiB onto a tmpfs mounted for the run (skipped when this process may not
#   mount): the copy command beside `cp`;
# - 100,000 files moved within one file system: the move engine, the move command with its
#   progress window and the reloads of both panes, a renameat2 loop and `mv`.
#   bench/compare_copy.sh BUILD-DIR
set -euo pipefail
build=${1:?usage: compare_copy.sh BUILD-DIR}
program="$build/bench/qt_copy_bench"
if [ ! -x "$program" ]; then
  echo "qt_copy_bench was not built (no Qt 6): nothing to measure"
  exit 0
fi
work=$(mktemp -d /tmp/fenrik-copy-bench-XXXXXX)
other="$work/other"
mkdir -p "$work/target" "$work/move/source" "$work/move/target" "$other"
cleanup() {
  mountpoint -q "$other" && umount "$other"
  rm -rf "$work"
}
trap cleanup EXIT

python3 - "$work/tree" "$work/move/source" <<'PY'
import os, random, sys
tree, moves = sys.argv[1], sys.argv[2]
random.seed(10)
for d in range(2000):
    directory = os.path.join(tree, "d%02d" % (d // 100), "e%04d" % d)
    os.makedirs(directory)
    for f in range(10):
        with open(os.path.join(directory, "f%d.dat" % f), "wb") as out:
            out.write(os.urandom(random.randint(1024, 16384)))
open(os.path.join(tree, ".complete"), "w").close()
for i in range(100000):
    open(os.path.join(moves, "m%06d.dat" % i), "w").close()
PY
head -c $((1 << 30)) /dev/urandom > "$work/big"
sync  # its write-back would otherwise fall into the first measurements
if ! mount -t tmpfs -o size=1200m none "$other" 2>/dev/null; then
  echo "no tmpfs could be mounted: the copy onto another file system is skipped"
  other=""
fi

csv=$(FENRIK_COPY_TREE="$work/tree" FENRIK_COPY_TARGET="$work/target" \
      FENRIK_COPY_BIG="$work/big" FENRIK_COPY_OTHER="$other" \
      FENRIK_MOVE_SOURCE="$work/move/source" FENRIK_MOVE_TARGET="$work/move/target" \
      "$program" --benchmark_format=csv --benchmark_repetitions=3 \
      --benchmark_enable_random_interleaving=true 2>/dev/null)
median_of() {
  echo "$csv" | awk -F, -v name="\"$1/iterations:3/real_time_median\"" '$1 == name { print $3 }'
}
engine=$(median_of TreeCopyEngine)
command=$(median_of TreeCopyCommand)
cp=$(median_of TreeCopyCpR)
floor=$(median_of TreeCopyKernel)
awk -v engine="$engine" -v command="$command" -v cp="$cp" -v floor="$floor" 'BEGIN {
  printf "tree of 20,000 files: engine %.0f ms, command with progress window %.0f ms, cp -r %.0f ms, copy_file_range loop %.0f ms\n", engine, command, cp, floor
  printf "engine / cp -r:                  %.2fx (goal <= 1.0x)\n", engine / cp
  printf "engine / copy_file_range loop:   %.2fx\n", engine / floor
  printf "command with window / cp -r:     %.2fx (goal <= 1.1x)\n", command / cp
}'
if [ -n "$other" ]; then
  ours=$(median_of BigCopyCommand)
  cp=$(median_of BigCopyCp)
  awk -v ours="$ours" -v cp="$cp" 'BEGIN {
    printf "1 GiB onto a tmpfs: command %.0f ms, cp %.0f ms: %.2fx (goal <= 1.05x)\n", ours, cp, ours / cp
  }'
fi
engine=$(median_of MoveEngine)
command=$(median_of MoveCommand)
loop=$(median_of MoveRenameat2)
mv=$(median_of MoveMv)
awk -v engine="$engine" -v command="$command" -v loop="$loop" -v mv="$mv" 'BEGIN {
  printf "moving 100,000 files: engine %.0f ms, command with window and reloads %.0f ms, renameat2 loop %.0f ms, mv %.0f ms\n", engine, command, loop, mv
  printf "engine / renameat2 loop:         %.2fx (goal <= 1.2x)\n", engine / loop
  printf "command / renameat2 loop:        %.2fx\n", command / loop
  printf "engine / mv:                     %.2fx\n", engine / mv
}'
