#!/usr/bin/env bash
# A pane's reload of a directory of 100,000 entries (read, filter, sort, build the lines)
# beside a plain readdir + fstatat + sort and beside `ls -l`, as ratios.
#   bench/compare_panes.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_panes.sh BUILD-DIR}
make_work panes
make_entries "$work"
csv=$(FENRIK_PANES_DIR="$work" "$build/bench/panes_bench" --benchmark_format=csv 2>/dev/null)
ours=$(time_of "$csv" ReloadWithoutScreen/min_time:2.000/real_time)
floor=$(time_of "$csv" ReaddirFstatatSort/min_time:2.000/real_time)
xattr=$(time_of "$csv" ReaddirFstatatGetxattrSort/min_time:2.000/real_time)
ls=$(time_of "$csv" LsLong/min_time:2.000/real_time)
half=$(time_of "$csv" WalkRemovingEveryEntry/50000)
full=$(time_of "$csv" WalkRemovingEveryEntry/100000)
values "100,000 entries: pane reload %.1f ms, readdir+fstatat+sort %.1f ms, ls -l %.1f ms" "$ours" "$floor" "$ls"
ratio "pane reload / readdir+fstatat+sort: %.2fx (goal <= 1.3x)" "$ours" "$floor"
ratio "pane reload / the same plus one getxattr per entry (the DOS attributes): %.2fx" "$ours" "$xattr"
ratio "pane reload / ls -l:                %.2fx (goal < 0.5x)" "$ours" "$ls"
pair "walk removing 100,000 / 50,000 marked entries: %.1f ms / %.1f ms = %.2fx (linear: about 2x)" \
     "$full" "$half"
