#!/usr/bin/env bash
# A pane of 1,000,000 entries following the disk: bringing it up to date after 1,000 files
# were created in its directory, beside one full reload of the pane (CPU and wall time,
# interleaved, medians with range). On a tmpfs where this process may mount one.
#   bench/compare_follow.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_follow.sh BUILD-DIR}
make_work follow
mount_tmpfs "$work/t" 1g || mkdir -p "$work/t"
"$build/bench/follow_bench" "$work/t" 1000000 7
echo "restricted to 2 CPUs:"
rm -rf "${work:?}/t/"n*
taskset -c 0,1 "$build/bench/follow_bench" "$work/t" 1000000 5
