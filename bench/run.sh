#!/usr/bin/env bash
# Builds the benchmarks optimised and runs every comparison script (bench/compare_*.sh), each
# of which prints its measurements beside the tools a user would use instead, as ratios; at
# the end one table of every ratio with its goal. Run it as it is and again restricted to two
# CPUs (`taskset -c 0,1 bash bench/run.sh`): a lead that exists only on many cores is none.
#   bench/run.sh [--build DIR] [NAME...]   (NAME: the part after compare_, all when none is
#   given; --build: measure the benchmark programs of that build instead of building them)
set -euo pipefail
cd "$(dirname "$0")/.."
build=""
if [ "${1:-}" = --build ]; then
  build=$2
  shift 2
else
  bash scripts/install-deps.sh
  build=build/bench
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENRIK_TESTS=OFF \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build"
fi
scripts=()
if [ $# -eq 0 ]; then
  scripts=(bench/compare_*.sh)
else
  for name in "$@"; do scripts+=("bench/compare_${name}.sh"); done
fi
FENRIK_BENCH_TABLE=$(mktemp)
export FENRIK_BENCH_TABLE
trap 'rm -f "$FENRIK_BENCH_TABLE"' EXIT
for script in "${scripts[@]}"; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script" .sh)"
  bash "$script" "$build" || echo "$(basename "$script") failed"
done
echo
echo "== every ratio ($(nproc) CPUs usable, load average at the end $(cut -d' ' -f1-3 /proc/loadavg))"
python3 - "$FENRIK_BENCH_TABLE" <<'PY'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
width = max([len(r[0]) for r in rows] + [10])
print(f"{'measurement':<{width}}  {'wall ratio (range)':<20} {'CPU ratio (range)':<20} {'goal':<10} ")
for label, wall, cpu, goal, status in rows:
    print(f"{label:<{width}}  {wall:<20} {cpu:<20} {goal:<10} {status}")
PY
