#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, the fuzz targets included. The benchmarks are
# built too (not run), so a change of an interface cannot leave them broken. Then the same tree
# is built with GCC (Release, no sanitizers) and its unit tests run, so that neither compiler
# rots; warnings are errors in both builds. Last the Debian package is built and, where the
# machine allows installing packages, installed, run and removed (scripts/package-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DFENRIK_SANITIZE=ON -DFENRIK_BENCH=ON -DFENRIK_WERROR=ON
cmake --build build/test
(cd build/test && ctest --output-on-failure --timeout 600 -j "$(nproc)")

echo "== GCC: Release-Build und Unit-Tests =="
cmake -S . -B build/test-gcc -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
      -DFENRIK_SANITIZE=OFF -DFENRIK_BENCH=ON -DFENRIK_WERROR=ON
cmake --build build/test-gcc
# The end-to-end sessions drive the same program the clang build just ran them on.
(cd build/test-gcc && ctest --output-on-failure --timeout 600 -j "$(nproc)" -E '^e2e\.')

# The Debian package: built, checked with lintian, and where the machine allows it installed
# with apt, run and removed again.
bash scripts/package-test.sh
