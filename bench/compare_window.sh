#!/usr/bin/env bash
# The program on a display as a user meets it, beside mc (Debian's, in an xterm, which paints
# for it; installed here when missing) on the same directories: the start until the window is
# idle with N entries in both panes, and the CPU a key costs (Down, Page_Down, End) sent
# through the X server, at 100,000 and 1,000,000 entries (bench/window_bench.py). Xvfb with
# openbox, repetitions interleaved at random.
#   bench/compare_window.sh BUILD-DIR
# FENRIK_WINDOW_BASELINE=OTHER-BUILD-DIR also starts that build's program in the same
# interleaving and prints the start's ratio to it; FENRIK_WINDOW_KEYS=0 leaves the keys out.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=${1:?usage: compare_window.sh BUILD-DIR}
fenrik=$(realpath "$build/src/fenrik")
tool=$(realpath "$build/tools/fenrik-tool/fenrik-tool")
[ -x "$fenrik" ] && [ -x "$tool" ] || { echo "no $fenrik or $tool: nothing to measure"; exit 0; }
if ! command -v mc >/dev/null || ! command -v xterm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends mc xterm >/dev/null ||
    { echo "mc and xterm could not be installed: nothing to compare with"; exit 0; }
fi
for command in Xvfb openbox xdotool; do
  command -v "$command" >/dev/null || { echo "$command is missing: nothing measured"; exit 0; }
done
make_work window
read -r -a sizes <<< "${FENRIK_WINDOW_SIZES:-100000 1000000}"  # fewer for a quick look
python3 - "$work" "${sizes[@]}" <<'PY'
import os, sys
work = sys.argv[1]
for size in map(int, sys.argv[2:]):
    directory = os.path.join(work, f"entries-{size}")
    os.mkdir(directory)
    for i in range(size):
        if i % 100 == 0:
            os.mkdir(os.path.join(directory, "d%07d" % i))
        else:
            os.close(os.open(os.path.join(directory, "f%07d.dat" % i), os.O_CREAT | os.O_WRONLY, 0o644))
PY
baseline=""
if [ -n "${FENRIK_WINDOW_BASELINE:-}" ]; then
  baseline=$(realpath "$FENRIK_WINDOW_BASELINE/src/fenrik")
  [ -x "$baseline" ] || { echo "no $baseline: nothing to measure"; exit 0; }
fi
mkfifo "$work/display.fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$work/display.fifo" 2>/dev/null &
server=$!
read -r -t 60 display < "$work/display.fifo"
export DISPLAY=":$display"
openbox >/dev/null 2>&1 &
manager=$!
stop_display() { kill "$manager" "$server" 2>/dev/null || true; remove_work; }
trap stop_display EXIT
sleep 1
FENRIK_WINDOW_BASELINE=$baseline FENRIK_XVFB_PID=$server \
  python3 "$(dirname "$0")/window_bench.py" "$fenrik" "$tool" "$work" "$work/window.json" "$reps" \
  "${sizes[@]}"
load_note
json="$work/window.json"
for size in "${sizes[@]}"; do
  goal="wall<=0.3"
  [ "$size" = 1000000 ] && goal="wall<=0.2"
  row "$json" "start to an idle window, $size entries in both panes / mc" \
      "FenrikStart/$size" "McStart/$size" "$goal"
done
if [ -n "$baseline" ]; then
  for size in "${sizes[@]}"; do
    row "$json" "start to an idle window, $size entries in both panes / the baseline build" \
        "FenrikStart/$size" "BaselineStart/$size" -
  done
fi
large=${sizes[-1]} small=${sizes[0]}
for key in Down Page_Down End; do
  [ "${FENRIK_WINDOW_KEYS:-1}" != 0 ] || break
  row "$json" "key $key at $large entries, CPU per key / mc (wall column: with the X server)" \
      "FenrikKey$key/$large" "McKey$key/$large" "cpu<=1.0" us
  [ "$large" = "$small" ] ||
    row "$json" "key $key, CPU per key at $large / $small entries (flat: 1x)" \
        "FenrikKey$key/$large" "FenrikKey$key/$small" "cpu<=1.2" us
done
python3 - "$json" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
for name in sorted({r["name"] for r in runs if "Start" in r["name"]}):
    rss = [r["rss_mb"] for r in runs if r["name"] == name]
    print(f"  resident memory at idle, {name}: {statistics.median(rss):.0f} MB ({min(rss):.0f}-{max(rss):.0f})")
PY
