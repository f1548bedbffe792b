# Shared by the comparison scripts (sourced, not run).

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

# time_of CSV NAME: the real time of one benchmark from Google Benchmark's CSV output.
time_of() { echo "$1" | awk -F, -v name="\"$2\"" '$1 == name { print $3 }'; }
