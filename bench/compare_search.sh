#!/usr/bin/env bash
# "Suche ges. Disk" for a name that is not there, on a tree of about 200,000 entries (drive C:
# mapped to it), beside `find DIR -name NAME` on the same tree; and "Nach Name sel." on panes of
# 50,000 and 100,000 entries, which must take about twice as long for twice the entries.
#   bench/compare_search.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_search.sh BUILD-DIR}
make_work search
measure "$work/search.json" "$build/bench/search_bench"
load_note
row "$work/search.json" "whole-drive search over 200,520 entries / find -name" \
    WholeDriveSearch FindName "wall<=1.2"
row "$work/search.json" "name selection 100,000 / 50,000 entries (linear: 2x)" \
    NameSelection/100000 NameSelection/50000 "wall<=2.2"
