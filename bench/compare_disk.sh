#!/usr/bin/env bash
# "Info Disk" on a drive mapped to a tree of 200,000 entries beside `du -sx` of the tree, and
# "Bytes zählen" over its 20 marked top directories beside `du -sx` of those, as ratios.
#   bench/compare_disk.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_disk.sh BUILD-DIR}
make_work disk-bench
tree=$work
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
csv=$(FENRIK_DISK_TREE="$tree" interleaved "$build/bench/disk_bench")
range_of() {
  echo "$csv" | awk -F, -v name="\"$1/min_time:2.000/real_time\"" '
    $1 == name { if (min == "" || $3 < min) min = $3; if ($3 > max) max = $3 }
    END { printf "%.0f-%.0f", min, max }'
}
ours=$(median_of "$csv" InfoDisk)
du=$(median_of "$csv" DuSxTree)
values "Info Disk over 200,020 entries: %.0f ms (runs %s), du -sx %.0f ms (runs %s)" \
       "$ours" "$(range_of InfoDisk)" "$du" "$(range_of DuSxTree)"
ratio "Info Disk / du -sx: %.2fx (goal <= 1.1x)" "$ours" "$du"
ours=$(median_of "$csv" CountBytesOfTheMarkedDirectories)
du=$(median_of "$csv" DuSxTopDirectories)
values "Bytes zählen over 20 marked directories (200,000 entries): %.0f ms (runs %s), du -sx of them %.0f ms (runs %s)" \
       "$ours" "$(range_of CountBytesOfTheMarkedDirectories)" "$du" "$(range_of DuSxTopDirectories)"
ratio "Bytes zählen / du -sx: %.2fx (report)" "$ours" "$du"
