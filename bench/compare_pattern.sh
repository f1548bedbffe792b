#!/usr/bin/env bash
# Pattern matching beside glibc fnmatch: time over the case's names and the ratio
# ours/fnmatch (below 1: we are faster), of interleaved repetitions. "compiled" matches with a pattern compiled once (the
# search); "Match" compiles it for every name (the pane filter's Match).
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
  row "$work/pattern.json" "pattern $case: pane filter's Match / fnmatch" "OursMatch/$case" "Fnmatch/$case" \
      "wall<=1.0" us
done
