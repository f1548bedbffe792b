#!/usr/bin/env python3
"""Rows of a comparison from Google Benchmark's JSON (or a file of the same shape).

  report.py JSON LABEL OURS PEER GOAL [UNIT]

OURS and PEER name benchmarks: a name, or its beginning up to a "/" ("Walk/1000").
Each repetition of OURS is paired with the repetition of PEER of the same index: the runs were
interleaved, so a pair met the same load of the machine. Printed: the median wall time and
CPU time of each side with their range over the repetitions, and the ratios OURS / PEER (the
median of the pairs' ratios, with their range). CPU time is the process's (all its threads)
plus that of the tools it waited for (the counter child_cpu_ms). GOAL is "wall<=X", "cpu<=X"
or "-" (reported only). When FENRIK_BENCH_TABLE names a file, one tab-separated row is added
to it for bench/run.sh's table.
"""
import json
import os
import statistics
import sys

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def runs_of(benchmarks, name, errors):
    found = []
    for run in benchmarks:
        if run.get("run_type", "iteration") != "iteration":
            continue
        full = run["name"]
        base = run.get("run_name", full)
        if base == name or base.startswith(name + "/"):
            if run.get("error_occurred"):
                errors.add(f"{name}: {run.get('error_message', 'failed')}")
                continue
            scale = SCALE[run.get("time_unit", "ms")]
            wall = run["real_time"] * scale
            cpu = run["cpu_time"] * scale + run.get("child_cpu_ms", 0.0)
            found.append((wall, cpu))
    return found


def spread(values, digits):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def digits_for(value):
    return 0 if value >= 100 else 1 if value >= 1 else 3


def main():
    path, label, ours_name, peer_name, goal = sys.argv[1:6]
    unit = sys.argv[6] if len(sys.argv) > 6 else "ms"
    with open(path) as source:
        benchmarks = json.load(source)["benchmarks"]
    errors = set()
    ours, peer = runs_of(benchmarks, ours_name, errors), runs_of(benchmarks, peer_name, errors)
    if not ours or not peer:
        why = "; ".join(sorted(errors)) or f"{ours_name if not ours else peer_name} missing"
        print(f"{label}: not measured ({why})")
        table = os.environ.get("FENRIK_BENCH_TABLE")
        if table:
            with open(table, "a") as out:
                out.write("\t".join([label, "not measured", "-", goal, ""]) + "\n")
        return
    if min(r[0] for r in ours + peer) <= 0:
        print(f"{label}: not measured (a time of 0: the benchmark did not run)")
        return
    n = min(len(ours), len(peer))
    wall = [ours[i][0] / peer[i][0] for i in range(n)]
    cpu = [ours[i][1] / peer[i][1] if peer[i][1] > 0 else float("nan") for i in range(n)]
    factor = 1e3 if unit == "us" else 1.0
    d = digits_for(statistics.median(o[0] for o in ours) * factor)
    side = lambda runs: (f"{spread([r[0] * factor for r in runs], d)} {unit} wall, "
                         f"{spread([r[1] * factor for r in runs], d)} {unit} CPU")
    verdict = ""
    if goal != "-":
        kind, limit = goal.split("<=")
        # Judged as printed: a median shown as 1.00x meets a goal of 1.0x.
        value = round(statistics.median(wall if kind == "wall" else cpu), 2)
        verdict = f"; goal {kind} <= {limit}x: {'met' if value <= float(limit) else 'MISSED'}"
    print(f"{label} ({n} runs, median (range)):")
    print(f"  {ours_name}: {side(ours)}")
    print(f"  {peer_name}: {side(peer)}")
    print(f"  ratio wall {spread(wall, 2)}x, CPU {spread(cpu, 2)}x{verdict}")
    table = os.environ.get("FENRIK_BENCH_TABLE")
    if table:
        with open(table, "a") as out:
            status = "" if goal == "-" else ("met" if verdict.endswith("met") else "MISSED")
            out.write("\t".join([label, f"{spread(wall, 2)}x", f"{spread(cpu, 2)}x",
                                 goal, status]) + "\n")


if __name__ == "__main__":
    main()
