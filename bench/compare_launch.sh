#!/usr/bin/env bash
# A program call passing 10,000 marked entries in command lines of at most 32,767 bytes: our
# builder and split at 5,000 and 10,000 entries (linear: about 2x, at most 2.2x), and with the
# starts of /bin/true beside xargs building the same lines and starting the same program.
#   bench/compare_launch.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_launch.sh BUILD-DIR}
make_work launch
measure "$work/launch.json" "$build/bench/launch_bench"
load_note
row "$work/launch.json" "program call: build + split, 10,000 / 5,000 entries (linear: 2x)" \
    BuildAndSplit/10000 BuildAndSplit/5000 "wall<=2.2"
row "$work/launch.json" "program call with the starts of /bin/true, 10,000 entries / xargs" \
    BuildAndStartTrue XargsTrue -
