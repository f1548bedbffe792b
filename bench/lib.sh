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

# interleaved PROGRAM [ARGUMENT...]: the program's CSV with three repetitions of every
# benchmark run in random interleaving, so that a change of the machine's load hits every side
# alike; read with median_of.
interleaved() {
  "$@" --benchmark_format=csv --benchmark_repetitions=3 \
       --benchmark_enable_random_interleaving=true 2>/dev/null
}

# time_of CSV NAME: the real time of one benchmark from Google Benchmark's CSV output.
time_of() { echo "$1" | awk -F, -v name="\"$2\"" '$1 == name { print $3 }'; }

# median_of CSV NAME: the median real time of the repetitions of the benchmark NAME (the
# name's part before its first "/").
median_of() {
  echo "$1" | awk -F, -v name="$2" 'index($1, "\"" name "/") == 1 && $1 ~ /_median"$/ { print $3 }'
}

# The printed lines: FORMAT is awk's printf format of one line, filled with
# - values FORMAT VALUE...: the values as they are (up to eight);
# - pair FORMAT A B: both times and their ratio A / B;
# - ratio FORMAT A B: the ratio A / B alone.
values() {
  awk 'BEGIN { printf ARGV[1] "\n", ARGV[2], ARGV[3], ARGV[4], ARGV[5], ARGV[6], ARGV[7], ARGV[8], ARGV[9] }' "$@"
}
pair() { awk 'BEGIN { printf ARGV[1] "\n", ARGV[2], ARGV[3], ARGV[2] / ARGV[3] }' "$@"; }
ratio() { awk 'BEGIN { printf ARGV[1] "\n", ARGV[2] / ARGV[3] }' "$@"; }

# on_each_platform REPORT PROGRAM: REPORT PLATFORM CSV with the CSV of the program on the Qt
# widgets offscreen, and again under Xvfb where xvfb-run is there.
on_each_platform() {
  local report=$1 program=$2
  "$report" offscreen "$(QT_QPA_PLATFORM=offscreen "$program" --benchmark_format=csv 2>/dev/null)"
  if command -v xvfb-run >/dev/null; then
    "$report" xcb "$(QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' "$program" --benchmark_format=csv 2>/dev/null)"
  fi
}
