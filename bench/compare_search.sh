#!/usr/bin/env bash
# "Suche ges. Disk" for a name that is not there, on a tree of about 200,000 entries (drive C:
# mapped to it), beside `find DIR -name NAME` on the same tree; and "Nach Name sel." on panes of
# 50,000 and 100,000 entries, which must take about twice as long for twice the entries.
#   bench/compare_search.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_search.sh BUILD-DIR}
csv=$("$build/bench/search_bench" --benchmark_format=csv 2>/dev/null)
ours=$(time_of "$csv" WholeDriveSearch/min_time:3.000/real_time)
find=$(time_of "$csv" FindName/min_time:3.000/real_time)
half=$(time_of "$csv" NameSelection/50000)
full=$(time_of "$csv" NameSelection/100000)
values "200,520 entries: whole-drive search %.0f ms, find -name %.0f ms" "$ours" "$find"
ratio "whole-drive search / find -name: %.2fx (goal <= 1.2x)" "$ours" "$find"
pair "name selection on 100,000 / 50,000 entries: %.2f ms / %.2f ms = %.2fx (linear: about 2x)" \
     "$full" "$half"
