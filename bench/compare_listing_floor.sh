#!/usr/bin/env bash
# A pane's listing (search, sort, one line per entry) beside a single-threaded C program
# doing readdir, fstatat, a sort by name and one formatted line per entry
# (bench/listing_floor.c), and beside its form that also reads each entry's user.DOSATTRIB
# once (the least the stored hidden and system bits cost: "floor + attributes"), in CPU time
# of the whole process and in wall time, at 100,000
# entries and on a directory of /usr/bin's size (1,800 entries, a tenth of them links), and
# on /usr/bin itself; a reload at 100,000 entries and also the first listing of the directory;
# and the heap bytes a listed entry costs.
#   bench/compare_listing_floor.sh BUILD-DIR [RUNS]   (RUNS: repetitions, 7 when not given)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_listing_floor.sh BUILD-DIR [RUNS]}
runs=${2:-7}
make_work floor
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

# One line per repetition and benchmark: name real_ms cpu_ms. The repetitions of the two
# programs are interleaved at random, so that both meet the same load of the machine.
measure() {
  local label=$1 dir=$2 small=$3
  FENRIK_FLOOR_LARGE="$dir" FENRIK_FLOOR_SMALL="$small" \
    "$build/bench/listing_floor_bench" --benchmark_format=csv --benchmark_filter="$label" \
    --benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=false 2>/dev/null |
    awk -F, '/^"/ && !/_(mean|median|stddev|cv)"/ {
      gsub(/"/, "", $1); scale = ($5 == "us") ? 1000 : 1; print $1, $3 / scale, $4 / scale }'
}

# The ratios of the i-th repetitions, their median and range.
report() {
  local title=$1 ours=$2 floor=$3 goal=$4
  awk -v title="$title" -v ours="$ours" -v floor="$floor" -v goal="$goal" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    index($1, ours) == 1  { o_real[++no] = $2; o_cpu[no] = $3 }
    index($1, floor) == 1 { f_real[++nf] = $2; f_cpu[nf] = $3 }
    END {
      n = no < nf ? no : nf
      for (i = 1; i <= n; ++i) {
        r[i] = o_real[i] / f_real[i]; c[i] = o_cpu[i] / f_cpu[i]
        printf "  run %d: pane %.2f ms wall, %.2f ms CPU; C floor %.2f ms wall, %.2f ms CPU\n", i, o_real[i], o_cpu[i], f_real[i], f_cpu[i]
      }
      lo_r = hi_r = r[1]; lo_c = hi_c = c[1]
      for (i = 2; i <= n; ++i) {
        if (r[i] < lo_r) lo_r = r[i]; if (r[i] > hi_r) hi_r = r[i]
        if (c[i] < lo_c) lo_c = c[i]; if (c[i] > hi_c) hi_c = c[i]
      }
      printf "%s: CPU %.2fx (%.2f-%.2f), wall %.2fx (%.2f-%.2f), median (range) of %d runs%s\n", title, median(c, n), lo_c, hi_c, median(r, n), lo_r, hi_r, n, goal == "" ? "" : "; " goal
    }'
}

echo "100,000 entries:"
measure '/large' "$work/large" "$work/small" > "$work/large.txt"
report "100,000 entries, reload" PaneListing/large FloorListing/large "goal: CPU <= 1.2x" < "$work/large.txt"
report "100,000 entries, first listing" PaneFirstListing/large FloorListing/large "goal: CPU <= 1.2x" < "$work/large.txt" | tail -n 1
report "100,000 entries, floor + attributes beside the floor" FloorAttributesListing/large FloorListing/large "what the rule costs" < "$work/large.txt" | tail -n 1
report "100,000 entries, reload beside floor + attributes" PaneListing/large FloorAttributesListing/large "" < "$work/large.txt" | tail -n 1
report "100,000 entries, first listing beside floor + attributes" PaneFirstListing/large FloorAttributesListing/large "" < "$work/large.txt" | tail -n 1
echo "/usr/bin-sized, 1,800 entries:"
measure '/small' "$work/large" "$work/small" > "$work/small.txt"
report "1,800 entries" PaneListing/small FloorListing/small "goal: wall <= 1.0x" < "$work/small.txt"
report "1,800 entries beside floor + attributes" PaneListing/small FloorAttributesListing/small "" < "$work/small.txt" | tail -n 1
if [ -d /usr/bin ]; then
  echo "/usr/bin itself, $(ls -f /usr/bin | wc -l) entries:"
  measure '/small' "$work/large" /usr/bin > "$work/usr-bin.txt"
  report "/usr/bin" PaneListing/small FloorListing/small "goal: wall <= 1.0x" < "$work/usr-bin.txt"
  report "/usr/bin beside floor + attributes" PaneListing/small FloorAttributesListing/small "" < "$work/usr-bin.txt" | tail -n 1
fi
FENRIK_FLOOR_LARGE="$work/large" "$build/bench/listing_floor_bench" --benchmark_format=csv \
  --benchmark_filter=PaneMemory 2>/dev/null |
  awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"bytes_per_entry\"" || $i == "bytes_per_entry") col = i }
           NR > 1 && col { printf "heap per listed entry (entry, line, what is kept for the next listing): %.0f bytes (goal: no more than 196)\n", $col }'
