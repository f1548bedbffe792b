#!/usr/bin/env bash
# Copy and move beside the tools a user would use instead, as ratios (medians of repetitions
# run in random interleaving):
# - a tree of 20,000 files of 1 to 16 KiB in about 2,000 directories: the copy engine, the copy
#   command with its progress window on the real widgets (offscreen), `cp -r`, a plain
#   copy_file_range tree copy, and a single-threaded loop that makes the engine's own system
#   calls per file (the nameless file, its date, its link, the looks at the source);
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

FENRIK_COPY_TREE="$work/tree" FENRIK_COPY_TARGET="$work/target" \
  FENRIK_COPY_BIG="$work/big" FENRIK_COPY_OTHER="$other" \
  FENRIK_MOVE_SOURCE="$work/move/source" FENRIK_MOVE_TARGET="$work/move/target" \
  measure "$work/copy.json" "$program"
load_note
json="$work/copy.json"
row "$json" "tree of 20,000 files: engine / cp -r" TreeCopyEngine TreeCopyCpR "wall<=1.0"
row "$json" "tree of 20,000 files: engine, one copy thread / single-threaded loop" \
    TreeCopyEngineOneThread TreeCopyKernel "wall<=1.1"
row "$json" "tree of 20,000 files: engine, one copy thread / loop of the same system calls" \
    TreeCopyEngineOneThread TreeCopySameCalls "wall<=1.1"
row "$json" "tree of 20,000 files: loop of the same system calls / single-threaded loop" \
    TreeCopySameCalls TreeCopyKernel -
row "$json" "tree of 20,000 files: engine / single-threaded loop" TreeCopyEngine TreeCopyKernel -
row "$json" "tree of 20,000 files: command with progress window / engine" \
    TreeCopyCommand TreeCopyEngine "wall<=1.1"
row "$json" "tree of 20,000 files: command with progress window / cp -r" \
    TreeCopyCommand TreeCopyCpR "wall<=1.1"
if [ -n "$other" ]; then
  row "$json" "1 GiB onto a tmpfs: command / cp" BigCopyCommand BigCopyCp "wall<=1.05"
fi
row "$json" "moving 100,000 files: engine / renameat2 loop" MoveEngine MoveRenameat2 "wall<=1.2"
row "$json" "moving 100,000 files: command with window and reloads / renameat2 loop" \
    MoveCommand MoveRenameat2 "wall<=1.3"
row "$json" "moving 100,000 files: command with window / engine" MoveCommand MoveEngine "wall<=1.1"
row "$json" "moving 100,000 files: engine and the reload of both panes / engine" \
    MoveEngineReload MoveEngine -
row "$json" "moving 100,000 files: command with window / engine and the reloads" \
    MoveCommand MoveEngineReload -
row "$json" "moving 100,000 files: engine / mv" MoveEngine MoveMv -
