#!/usr/bin/env bash
# A pane's listing (search, sort, one line per entry) beside a single-threaded C program
# doing readdir, fstatat, a sort by name and one formatted line per entry
# (bench/listing_floor.c), and beside its form that also reads each entry's user.DOSATTRIB
# once (the least the stored hidden and system bits cost: "floor + attributes"), in CPU time
# of the whole process and in wall time, at 100,000
# entries and on a directory of /usr/bin's size (1,800 entries, a tenth of them links), and
# on /usr/bin itself; a reload at 100,000 entries and also the first listing of the directory;
# and the resident memory a listed entry costs.
#   bench/compare_listing_floor.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_listing_floor.sh BUILD-DIR}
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

# Both sides' repetitions interleaved at random, so that both meet the same load of the machine.
floor_measure() {  # floor_measure JSON FILTER LARGE SMALL
  FENRIK_FLOOR_LARGE="$3" FENRIK_FLOOR_SMALL="$4" \
    measure "$1" "$build/bench/listing_floor_bench" --benchmark_filter="$2"
}

floor_measure "$work/large.json" /large "$work/large" "$work/small"
load_note
json="$work/large.json"
row "$json" "listing 100,000 entries, reload / C floor" PaneListing/large FloorListing/large "cpu<=1.2"
row "$json" "listing 100,000 entries, first listing / C floor" \
    PaneFirstListing/large FloorListing/large "cpu<=1.2"
row "$json" "listing 100,000 entries: C floor + attributes / C floor (what the rule costs)" \
    FloorAttributesListing/large FloorListing/large -
row "$json" "listing 100,000 entries, reload / C floor + attributes" \
    PaneListing/large FloorAttributesListing/large -
floor_measure "$work/small.json" /small "$work/large" "$work/small"
row "$work/small.json" "listing 1,800 entries / C floor" PaneListing/small FloorListing/small "wall<=1.0" us
row "$work/small.json" "listing 1,800 entries / C floor + attributes" \
    PaneListing/small FloorAttributesListing/small - us
if [ -d /usr/bin ]; then
  floor_measure "$work/usr-bin.json" /small "$work/large" /usr/bin
  row "$work/usr-bin.json" "listing /usr/bin ($(ls -f /usr/bin | wc -l) entries) / C floor" \
      PaneListing/small FloorListing/small "wall<=1.0" us
fi
# In a process of its own: memory freed by other benchmarks would be used again unseen.
FENRIK_FLOOR_LARGE="$work/large" "$build/bench/listing_floor_bench" --benchmark_format=json \
  --benchmark_filter=PaneMemory 2>/dev/null | python3 -c '
import json, os, sys
value = json.load(sys.stdin)["benchmarks"][0]["bytes_per_entry"]
met = "met" if value <= 196 else "MISSED"
print(f"resident memory per listed entry (entry, line, what is kept for the next listing): {value:.0f} bytes; goal <= 196: {met}")
table = os.environ.get("FENRIK_BENCH_TABLE")
if table:
    with open(table, "a") as out:
        out.write(f"resident memory per listed entry, 100,000 entries (bytes)\t{value:.0f}\t-\t<=196\t{met}\n")
'
