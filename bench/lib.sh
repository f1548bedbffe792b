# Shared by the comparison scripts (sourced, not run).

# bench_program BUILD-DIR NAME: sets program to the benchmark program NAME of the build. One on
# the Qt widgets (qt_*) is not built where Qt 6 is missing: that is said, and the script ends
# there with nothing measured; any other program missing is an error.
bench_program() {
  program="$1/bench/$2"
  [ -x "$program" ] && return
  if [[ $2 == qt_* ]]; then
    echo "$2 was not built (no Qt 6): nothing to measure"
    exit 0
  fi
  echo "no $program (build the target $2)" >&2
  exit 1
}

# make_work NAME: sets work to a new directory /tmp/fenrik-NAME-XXXXXX, which is removed when
# the script ends, with the tmpfs mounted in it (mount_tmpfs) unmounted first.
mounted=()
make_work() {
  work=$(mktemp -d "/tmp/fenrik-$1-XXXXXX")
  trap remove_work EXIT
}
remove_work() {
  local point
  for point in "${mounted[@]}"; do
    mountpoint -q "$point" && umount "$point"
  done
  # What a measurement made read-only inside a directory of its own is made writable again.
  rm -rf "$work" 2>/dev/null || { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
}

# mount_tmpfs DIR SIZE: a tmpfs of SIZE on DIR (made where missing) for the rest of the script;
# fails where this process may not mount.
mount_tmpfs() {
  mkdir -p "$1"
  mount -t tmpfs -o size="$2" none "$1" 2>/dev/null || return 1
  mounted+=("$1")
}

# make_entries DIR: 99,000 files of a few bytes and 1,000 directories, the directory every
# listing comparison reads.
make_entries() {
  python3 - "$1" <<'PY'
import os, sys
root = sys.argv[1]
for i in range(100000):
    if i % 100 == 0:
        os.mkdir(os.path.join(root, "d%06d" % i))
    else:
        with open(os.path.join(root, "f%06d.dat" % i), "w") as f:
            f.write("x" * (i % 7))
PY
}

# make_big_file PATH: 1 GiB of random bytes, written back to the disk before anything is
# measured (its write-back would otherwise fall into the first measurements).
make_big_file() {
  head -c $((1 << 30)) /dev/urandom > "$1"
  sync
}

# Repetitions of every benchmark (at least 5; FENRIK_BENCH_REPS gives more).
reps=${FENRIK_BENCH_REPS:-5}
[ "$reps" -ge 5 ] || reps=5

# measure JSON PROGRAM [ARGUMENT...]: writes the program's Google Benchmark JSON to the file
# JSON, with $reps repetitions of every benchmark run in random interleaving, so that a change
# of the machine's load hits every side alike; read with row.
measure() {
  local json=$1
  shift
  "$@" --benchmark_format=json --benchmark_out_format=json --benchmark_out="$json" \
       --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
       --benchmark_report_aggregates_only=false >/dev/null 2>"$json.log" || {
    cat "$json.log" >&2
    return 1
  }
}

# row JSON LABEL OURS PEER GOAL [UNIT]: both sides' median wall and CPU times with their
# ranges and the ratios OURS / PEER of the paired repetitions (bench/report.py); GOAL is
# wall<=X, cpu<=X or - (reported only). Adds the row to run.sh's table.
row() { python3 "$(dirname "${BASH_SOURCE[0]}")/report.py" "$@"; }

# The load of the machine, printed with every measurement: a shared machine's numbers mean
# little without it.
load_note() { echo "  (load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs usable)"; }

# The printed lines: FORMAT is awk's printf format of one line, filled with
# - values FORMAT VALUE...: the values as they are (up to eight);
# - pair FORMAT A B: both times and their ratio A / B;
# - ratio FORMAT A B: the ratio A / B alone.
values() {
  awk 'BEGIN { printf ARGV[1] "\n", ARGV[2], ARGV[3], ARGV[4], ARGV[5], ARGV[6], ARGV[7], ARGV[8], ARGV[9] }' "$@"
}
pair() { awk 'BEGIN { printf ARGV[1] "\n", ARGV[2], ARGV[3], ARGV[2] / ARGV[3] }' "$@"; }
ratio() { awk 'BEGIN { printf ARGV[1] "\n", ARGV[2] / ARGV[3] }' "$@"; }

# on_each_platform REPORT PROGRAM: REPORT PLATFORM JSON with the measurements (measure) of the
# program on the Qt widgets offscreen, and again under Xvfb where xvfb-run is there.
on_each_platform() {
  local report=$1 program=$2
  QT_QPA_PLATFORM=offscreen measure "$work/offscreen.json" "$program"
  "$report" offscreen "$work/offscreen.json"
  if command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb measure "$work/xcb.json" xvfb-run -a -s '-screen 0 1280x1024x24' "$program"
    "$report" xcb "$work/xcb.json"
  fi
}
