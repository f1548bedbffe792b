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
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_copy.sh BUILD-DIR}
bench_program "$build" qt_copy_bench
make_work copy-bench
other="$work/other"
mkdir -p "$work/target" "$work/move/source" "$work/move/target"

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
make_big_file "$work/big"
if ! mount_tmpfs "$other" 1200m; then
  echo "no tmpfs could be mounted: the copy onto another file system is skipped"
  other=""
fi

csv=$(FENRIK_COPY_TREE="$work/tree" FENRIK_COPY_TARGET="$work/target" \
      FENRIK_COPY_BIG="$work/big" FENRIK_COPY_OTHER="$other" \
      FENRIK_MOVE_SOURCE="$work/move/source" FENRIK_MOVE_TARGET="$work/move/target" \
      interleaved "$program")
engine=$(median_of "$csv" TreeCopyEngine)
command=$(median_of "$csv" TreeCopyCommand)
cp=$(median_of "$csv" TreeCopyCpR)
floor=$(median_of "$csv" TreeCopyKernel)
values "tree of 20,000 files: engine %.0f ms, command with progress window %.0f ms, cp -r %.0f ms, copy_file_range loop %.0f ms" \
       "$engine" "$command" "$cp" "$floor"
ratio "engine / cp -r:                  %.2fx (goal <= 1.0x)" "$engine" "$cp"
ratio "engine / copy_file_range loop:   %.2fx" "$engine" "$floor"
ratio "command with window / cp -r:     %.2fx (goal <= 1.1x)" "$command" "$cp"
if [ -n "$other" ]; then
  pair "1 GiB onto a tmpfs: command %.0f ms, cp %.0f ms: %.2fx (goal <= 1.05x)" \
       "$(median_of "$csv" BigCopyCommand)" "$(median_of "$csv" BigCopyCp)"
fi
engine=$(median_of "$csv" MoveEngine)
command=$(median_of "$csv" MoveCommand)
loop=$(median_of "$csv" MoveRenameat2)
mv=$(median_of "$csv" MoveMv)
values "moving 100,000 files: engine %.0f ms, command with window and reloads %.0f ms, renameat2 loop %.0f ms, mv %.0f ms" \
       "$engine" "$command" "$loop" "$mv"
ratio "engine / renameat2 loop:         %.2fx (goal <= 1.2x)" "$engine" "$loop"
ratio "command / renameat2 loop:        %.2fx" "$command" "$loop"
ratio "engine / mv:                     %.2fx" "$engine" "$mv"
