#!/usr/bin/env bash
# A program call passing 10,000 marked entries in command lines of at most 32,767 bytes: our
# builder and split at 5,000 and 10,000 entries (linear: about 2x, at most 2.2x), and with the
# starts of /bin/true beside xargs building the same lines and starting the same program.
#   bench/compare_launch.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_launch.sh BUILD-DIR}
csv=$("$build/bench/launch_bench" --benchmark_format=csv 2>/dev/null)
half=$(time_of "$csv" BuildAndSplit/5000)
full=$(time_of "$csv" BuildAndSplit/10000)
ours=$(time_of "$csv" BuildAndStartTrue/10000/real_time)
xargs=$(time_of "$csv" XargsTrue/10000/real_time)
pair "build + split + host paths, 10,000 / 5,000 entries: %.2f ms / %.2f ms = %.2fx (linear: at most 2.2x)" \
     "$full" "$half"
pair "with the starts of /bin/true, 10,000 entries: ours %.1f ms, xargs -0 -s 32767 true %.1f ms: %.2fx" \
     "$ours" "$xargs"
