#!/usr/bin/env bash
# "Info Disk" on a drive mapped to a tree of 200,000 entries beside `du -sx` of the tree, and
# "Bytes zählen" over its 20 marked top directories beside `du -sx` of those, as ratios; and the
# walk that makes the system calls the command cannot do without, in one thread and on as many
# threads as the command's readers (up to four, for the CPUs the process may use).
#   bench/compare_disk.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_disk.sh BUILD-DIR}
make_work disk-bench
tree=$work/tree  # the measurements write beside it, not into it
mkdir "$tree"
# 20 top directories of 100 directories of 99 files of 0 to 6 bytes, one in ten hidden.
python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
for top in range(20):
    for sub in range(100):
        d = os.path.join(root, "t%d" % top, "s%d" % sub)
        os.makedirs(d)
        for f in range(99):
            with open(os.path.join(d, (".f%d" if f % 10 == 0 else "f%d") % f), "w") as out:
                out.write("x" * (f % 7))
PY
FENRIK_DISK_TREE="$tree" measure "$work/disk.json" "$build/bench/disk_bench"
load_note
row "$work/disk.json" "Info Disk over 200,020 entries / du -sx" InfoDisk DuSxTree "wall<=1.1"
row "$work/disk.json" "Bytes zählen over 20 marked directories / du -sx of them" \
    CountBytesOfTheMarkedDirectories DuSxTopDirectories "wall<=1.1"
row "$work/disk.json" "a one-thread walk with statx and getxattrat per entry / du -sx of them" \
    WalkFloorTopDirectories DuSxTopDirectories -
row "$work/disk.json" "Bytes zählen / that one-thread walk" \
    CountBytesOfTheMarkedDirectories WalkFloorTopDirectories -
row "$work/disk.json" "that walk on the readers' threads / du -sx of them" \
    ReadersFloorTopDirectories DuSxTopDirectories -
row "$work/disk.json" "Bytes zählen / that walk on the readers' threads" \
    CountBytesOfTheMarkedDirectories ReadersFloorTopDirectories -
