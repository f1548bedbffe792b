#!/usr/bin/env bash
# Runs one libFuzzer target for a number of seconds on a fresh corpus; any crash, leak or
# sanitizer report makes it exit non-zero.
set -euo pipefail
target=$1
seconds=${2:-20}
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
name=$(basename "$target")
seeds="$(dirname "$0")/corpus/${name}"
if [ -d "$seeds" ]; then
  cp -r "$seeds"/. "$corpus"/
fi
cd "$corpus"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
