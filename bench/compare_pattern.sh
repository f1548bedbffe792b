#!/usr/bin/env bash
# Pattern matching beside glibc fnmatch: time over the case's names and the ratio
# ours/fnmatch (below 1: we are faster), of interleaved repetitions: the compiled pattern, the
# pane filter (compiled once per listing, asked for every entry) and, for reference, Match,
# which compiles for every name (no listing does that).
#   bench/compare_pattern.sh BUILD-DIR   (a Release build with bench/pattern_bench)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_pattern.sh BUILD-DIR}
bench_program "$build" pattern_bench
make_work pattern
measure "$work/pattern.json" "$program" --benchmark_min_time=0.2
load_note
for case in Star_TXT Exe_or_Com Digit_in_name Image_names Literal Pathological Pathological_open_end; do
  row "$work/pattern.json" "pattern $case: compiled / fnmatch" "Ours/$case" "Fnmatch/$case" "wall<=1.0" us
  row "$work/pattern.json" "pattern $case: pane filter (compiled once) / fnmatch" \
      "PaneFilter/$case" "Fnmatch/$case" "wall<=1.0" us
  row "$work/pattern.json" "pattern $case: compiled for every name (Match) / fnmatch" \
      "OursMatch/$case" "Fnmatch/$case" - us
done
