#!/usr/bin/env bash
# Builds the benchmarks optimised and runs every comparison script (bench/compare_*.sh),
# each of which prints its measurements beside the tools a user would use instead, as ratios.
#   bench/run.sh [NAME...]   (NAME: the part after compare_, all when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENRIK_TESTS=OFF \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"
scripts=()
if [ $# -eq 0 ]; then
  scripts=(bench/compare_*.sh)
else
  for name in "$@"; do scripts+=("bench/compare_${name}.sh"); done
fi
for script in "${scripts[@]}"; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script" .sh)"
  bash "$script" "$build"
done
