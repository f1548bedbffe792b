#!/usr/bin/env bash
# A pane's reload of a directory of 100,000 entries (read, filter, sort, build the lines)
# beside a plain readdir + fstatat + sort on one thread and on as many threads as the search
# uses, beside the same plus one getxattr per entry, and beside `ls -ln` in the C locale (the
# same lookups, a byte-wise sort and one line per entry); and a walk taking n marked entries
# out of the list at two sizes (linear: about 2x). Ratios of interleaved repetitions
# (bench/report.py: medians with ranges, wall and CPU time).
#   bench/compare_panes.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_panes.sh BUILD-DIR}
make_work panes
mkdir -p "$work/dir"
make_entries "$work/dir"
FENRIK_PANES_DIR="$work/dir" measure "$work/panes.json" "$build/bench/panes_bench"
load_note
row "$work/panes.json" "pane reload 100,000: / readdir+fstatat+sort, same threads" \
    ReloadWithoutScreen ReaddirFstatatSortThreads "wall<=1.3"
row "$work/panes.json" "pane reload 100,000: / readdir+fstatat+sort, one thread" \
    ReloadWithoutScreen ReaddirFstatatSort -
row "$work/panes.json" "pane reload 100,000: / the same plus getxattr, one thread" \
    ReloadWithoutScreen ReaddirFstatatGetxattrSort -
row "$work/panes.json" "pane reload 100,000: / ls -ln (C locale)" ReloadWithoutScreen LsLong "wall<=0.5"
row "$work/panes.json" "walk removing 100,000 / 50,000 marked entries (linear: 2x)" \
    WalkRemovingEveryEntry/100000 WalkRemovingEveryEntry/50000 "wall<=2.2"
