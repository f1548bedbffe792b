#!/usr/bin/env bash
# "Papierkorb" beside `gio trash`, which a desktop user would use instead, and beside a plain
# `mv` of the same entries into a trash directory (the floor: renames alone, no info file
# written or waited for), as ratios (medians of interleaved repetitions), on 1,000 and 10,000
# files of one directory (each file marked) and on one directory holding a tree of as many
# files. Both write each entry's info file before they move it; what that costs shows only on
# a real disk, so the files lie below the build directory (not /tmp, which may be a tmpfs).
#   bench/compare_trash.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_trash.sh BUILD-DIR}
bench_program "$build" trash_bench
if ! command -v gio >/dev/null; then
  echo "no gio (Debian package libglib2.0-bin): Papierkorb not compared"
  exit 0
fi
make_work trash-bench
disk=$(mktemp -d "$(realpath "$build")/trash-bench-XXXXXX")
trap 'rm -rf "$disk"; remove_work' EXIT
kind=$(df --output=fstype "$disk" | tail -n 1)
FENRIK_TRASH_BENCH_DIR="$disk" measure "$work/trash.json" "$program"
load_note
for count in 1000 10000; do
  shown=$(echo "$count" | sed 's/000$/,000/')
  row "$work/trash.json" "$kind: Papierkorb on $shown files of one directory / gio trash" \
      "TrashFlat/$count" "GioTrashFlat/$count" "wall<=1.0"
  row "$work/trash.json" "$kind: Papierkorb on $shown files of one directory / mv (floor)" \
      "TrashFlat/$count" "MvFlat/$count" -
  row "$work/trash.json" "$kind: Papierkorb on a tree of $shown files / gio trash" \
      "TrashTree/$count" "GioTrashTree/$count" "wall<=1.0"
  row "$work/trash.json" "$kind: Papierkorb on a tree of $shown files / mv (floor)" \
      "TrashTree/$count" "MvTree/$count" -
done
