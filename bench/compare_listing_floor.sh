#!/usr/bin/env bash
# A pane's listing (search, sort, one line per entry) beside a single-threaded C program
# doing readdir, fstatat, a sort by name and one formatted line per entry
# (bench/listing_floor.c), in CPU time of the whole process and in wall time, at 100,000
# entries and on a directory of /usr/bin's size (1,800 entries, a tenth of them links), and
# on /usr/bin itself; and the heap bytes a listed entry costs.
#   bench/compare_listing_floor.sh BUILD-DIR [RUNS]   (RUNS: repetitions, 3 when not given)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_listing_floor.sh BUILD-DIR [RUNS]}
runs=${2:-3}
work=$(mktemp -d /tmp/fenrik-floor-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/large" "$work/small"
make_entries "$work/large"
python3 - "$work/small" <<'PY'
import os, sys
root = sys.argv[1]
for i in range(1800):
    name = os.path.join(root, "prog-%04d" % i + ("" if i % 3 else ".sh"))
    if i % 10 == 9:
        os.symlink("prog-%04d" % (i - 1) + ("" if (i - 1) % 3 else ".sh"), name)
    else:
        with open(name, "wb") as f:
            f.write(b"x" * (i * 37 % 50000))
PY

# One line per run and benchmark: name real_ms cpu_ms (the CSV's times are in its unit).
measure() {
  local label=$1 dir=$2 small=$3
  for _ in $(seq "$runs"); do
    FENRIK_FLOOR_LARGE="$dir" FENRIK_FLOOR_SMALL="$small" \
      "$build/bench/listing_floor_bench" --benchmark_format=csv \
      --benchmark_filter="$label" 2>/dev/null |
      awk -F, '/^"/ { gsub(/"/, "", $1); scale = ($5 == "us") ? 1000 : 1; print $1, $3 / scale, $4 / scale }'
  done
}

report() {
  local title=$1 ours=$2 floor=$3 goal=$4
  awk -v title="$title" -v ours="$ours" -v floor="$floor" -v goal="$goal" '
    $1 ~ ours  { o_real[++no] = $2; o_cpu[no] = $3 }
    $1 ~ floor { f_real[++nf] = $2; f_cpu[nf] = $3 }
    END {
      lo_r = lo_c = 1e9; hi_r = hi_c = 0
      for (i = 1; i <= no && i <= nf; ++i) {
        r = o_real[i] / f_real[i]; c = o_cpu[i] / f_cpu[i]
        if (r < lo_r) lo_r = r; if (r > hi_r) hi_r = r
        if (c < lo_c) lo_c = c; if (c > hi_c) hi_c = c
        printf "  run %d: pane %.2f ms wall, %.2f ms CPU; C floor %.2f ms wall, %.2f ms CPU\n", i, o_real[i], o_cpu[i], f_real[i], f_cpu[i]
      }
      printf "%s: CPU %.2f-%.2fx, wall %.2f-%.2fx (%s)\n", title, lo_c, hi_c, lo_r, hi_r, goal
    }'
}

echo "100,000 entries:"
measure '/large' "$work/large" "$work/small" | report "100,000 entries" PaneListing/large FloorListing/large "goal: CPU <= 1.2x"
echo "/usr/bin-sized, 1,800 entries:"
measure '/small' "$work/large" "$work/small" | report "1,800 entries" PaneListing/small FloorListing/small "goal: wall <= 1.0x"
if [ -d /usr/bin ]; then
  echo "/usr/bin itself, $(ls -f /usr/bin | wc -l) entries:"
  measure '/small' "$work/large" /usr/bin | report "/usr/bin" PaneListing/small FloorListing/small "goal: wall <= 1.0x"
fi
FENRIK_FLOOR_LARGE="$work/large" "$build/bench/listing_floor_bench" --benchmark_format=csv \
  --benchmark_filter=PaneMemory 2>/dev/null |
  awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"bytes_per_entry\"" || $i == "bytes_per_entry") col = i }
           NR > 1 && col { printf "heap per listed entry (entry and line): %.0f bytes (goal: no more than 196)\n", $col }'
