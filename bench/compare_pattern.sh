#!/usr/bin/env bash
# Pattern matching beside glibc fnmatch: time per name for each case and the ratio
# ours/fnmatch (below 1: we are faster). "compiled" matches with a pattern compiled once (the
# search); "Match" compiles it for every name (the pane filter's Match).
#   bench/compare_pattern.sh BUILD-DIR   (a Release build with bench/pattern_bench)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_pattern.sh BUILD-DIR}
bench_program "$build" pattern_bench
make_work pattern
json="$work/pattern.json"
"$program" --benchmark_format=json --benchmark_min_time=0.2 >"$json"
python3 - "$json" <<'EOF'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
per_name = {}
for run in runs:
    side, case = run["name"].split("/", 1)
    per_name.setdefault(case, {})[side] = 1e9 / run["items_per_second"]
print(f"{'case':<22} {'fnmatch':>9} {'compiled':>9} {'ratio':>7} {'Match':>9} {'ratio':>7}"
      "   (ns per name; ratio = ours/fnmatch)")
for case, sides in per_name.items():
    theirs, ours, once = sides["Fnmatch"], sides["Ours"], sides["OursMatch"]
    print(f"{case:<22} {theirs:>9.1f} {ours:>9.1f} {ours / theirs:>7.2f}"
          f" {once:>9.1f} {once / theirs:>7.2f}")
EOF
