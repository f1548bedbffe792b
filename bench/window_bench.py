#!/usr/bin/env python3
"""The program as a user meets it on a display, beside mc in an xterm, in repetitions run in
random interleaving (Xvfb with openbox, real keys through the X server by xdotool's XTest):

- start: from starting the program until its window is mapped and it has gone idle (its CPU
  time stands still for a while) with a directory of N entries in both panes; wall time to the
  last CPU tick, CPU time of the program (all its threads; for mc also its xterm, which paints
  for it) and, beside it, the X server's;
- keys: Down, Page_Down and End (End alternating with Home, both counted) sent to the idle
  window at a user's pace; CPU time per key of the program (mc: with its xterm) and of the X
  server, read from the processes' CPU clocks to the nanosecond (a key costs less than the
  10 ms clock tick the start is counted in).

  window_bench.py FENRIK FENRIK-TOOL WORK JSON REPETITIONS N...

FENRIK_WINDOW_BASELINE=PATH adds another build of the program (an older one) as a third side,
"Baseline", in the same interleaving; FENRIK_WINDOW_KEYS=0 measures the start alone.

Writes Google Benchmark's JSON shape (one run per repetition) for bench/report.py: the start's
real_time is the wall time, cpu_time the program's CPU; a key's real_time is the CPU per key of
program and X server together, its cpu_time the program's alone. Memory: the program's resident
set at idle (counter rss_mb).
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import time

TICK = os.sysconf("SC_CLK_TCK")
IDLE_FOR = 0.5  # seconds without a CPU tick that count as idle


def children_of(pid):
    """The process ids of the living children of every thread of the process."""
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children") as children:
            found += [int(child) for child in children.read().split()]
    return found


def cpu_seconds(pid):
    """CPU time of the process and its living descendants (xterm's mc)."""
    total = 0.0
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        total += (int(fields[11]) + int(fields[12])) / TICK
        total += sum(cpu_seconds(child) for child in children_of(pid))
    except (FileNotFoundError, ProcessLookupError, IndexError):
        pass
    return total


def exact_cpu_seconds(pid):
    """CPU time of the process (all its threads, also those that ended) and of its living
    descendants, to the nanosecond from the process's CPU clock: a key costs well under one
    clock tick, which cpu_seconds counts in."""
    total = 0.0
    try:
        total += time.clock_gettime(((~pid) << 3) | 2)  # the kernel's CPU clock id of pid
        total += sum(exact_cpu_seconds(child) for child in children_of(pid))
    except (FileNotFoundError, ProcessLookupError, OSError):
        pass
    return total


def rss_mb(pid):
    total = 0.0
    try:
        with open(f"/proc/{pid}/statm") as statm:
            total += int(statm.read().split()[1]) * os.sysconf("SC_PAGESIZE") / 2**20
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as children:
                for child in children.read().split():
                    total += rss_mb(int(child))
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total


def visible(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def wait_idle(pid, window_name, deadline):
    """Waits for the window and for the CPU to stand still; the moment of the last tick."""
    last_cpu, last_change = cpu_seconds(pid), time.monotonic()
    shown = False
    while time.monotonic() < deadline:
        time.sleep(0.02)
        now, cpu = time.monotonic(), cpu_seconds(pid)
        if cpu != last_cpu:
            last_cpu, last_change = cpu, now
        if not shown:
            shown = visible(window_name) is not None
            continue
        if now - last_change >= IDLE_FOR:
            return last_change
    raise RuntimeError(f"no idle window {window_name!r} in time")


class Side:
    def __init__(self, name, argv, env, window, cwd):
        self.name, self.argv, self.env, self.window, self.cwd = name, argv, env, window, cwd

    def start(self):
        self.process = subprocess.Popen(self.argv, env=self.env, cwd=self.cwd,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        return self.process.pid

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()


def run_keys(pid, server, key, count):
    """CPU per key of the program and of the X server for count presses of key."""
    sequence = [key] * count if key != "End" else ["End", "Home"] * (count // 2)
    cpu, xcpu = exact_cpu_seconds(pid), exact_cpu_seconds(server)
    for start in range(0, len(sequence), 10):
        subprocess.run(["xdotool", "key", "--delay", "60"] + sequence[start:start + 10], check=True)
    wait_idle(pid, ".", time.monotonic() + 60)
    return ((exact_cpu_seconds(pid) - cpu) / len(sequence),
            (exact_cpu_seconds(server) - xcpu) / len(sequence))


def main():
    fenrik, tool, work, out, repetitions = sys.argv[1:6]
    sizes = [int(n) for n in sys.argv[6:]]
    repetitions = int(repetitions)
    runs = []
    env = dict(os.environ)
    server = int(env["FENRIK_XVFB_PID"])
    home = os.path.join(work, "home")
    os.makedirs(os.path.join(home, "runtime"), mode=0o700, exist_ok=True)
    env.update(HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "runtime"), QT_QPA_PLATFORM="xcb",
               TERM="xterm", LC_ALL="C.UTF-8")
    keys = [("Down", 100), ("Page_Down", 40), ("End", 40)]
    if os.environ.get("FENRIK_WINDOW_KEYS", "1") == "0":
        keys = []
    baseline = os.environ.get("FENRIK_WINDOW_BASELINE", "")

    def record(name, wall_ms, cpu_ms, **counters):
        runs.append(dict(name=name, run_name=name, run_type="iteration", real_time=wall_ms,
                         cpu_time=cpu_ms, time_unit="ms", iterations=1, **counters))

    for size in sizes:
        directory = os.path.join(work, f"entries-{size}")
        start_dir = os.path.join(work, f"start-{size}")
        os.makedirs(start_dir, exist_ok=True)
        with open(os.path.join(start_dir, "Fenrik.INI"), "w") as ini:
            ini.write(f"[Laufwerke]\nC={work}\n")
        config = os.path.join(start_dir, "config.json")
        with open(config, "w") as c:
            json.dump({"banks": [{"name": "Probe-Bank"}],
                       "panes": [{"path": f"C:\\entries-{size}"}] * 2}, c)
        subprocess.run([tool, "config-build", config, os.path.join(start_dir, "Fenrik.CFG")],
                       check=True, stdout=subprocess.DEVNULL)
        sides = [
            Side("Fenrik", [fenrik], env, "^Fenrik-Information$", start_dir),
            Side("Mc", ["xterm", "-geometry", "160x50+0+0", "-e", "mc", "--nosubshell",
                        directory, directory], env, "mc", work),
        ]
        if baseline:
            sides.append(Side("Baseline", [baseline], env, "^Fenrik-Information$", start_dir))
        for _ in range(repetitions):
            random.shuffle(sides)
            for side in sides:
                # The page cache holds the directory for both alike (the first start reads it).
                began = time.monotonic()
                xcpu = cpu_seconds(server)
                pid = side.start()
                try:
                    idle = wait_idle(pid, side.window, began + 600)
                    record(f"{side.name}Start/{size}", (idle - began) * 1e3, cpu_seconds(pid) * 1e3,
                           x_cpu_ms=(cpu_seconds(server) - xcpu) * 1e3, rss_mb=rss_mb(pid))
                    if side.name != "Mc" and keys:
                        # The information dialog closes with Enter; the list has the keyboard.
                        subprocess.run(["xdotool", "key", "Return"], check=True)
                        wait_idle(pid, "^Fenrik Version", time.monotonic() + 60)
                    for key, count in keys:
                        per_key, per_key_x = run_keys(pid, server, key, count)
                        record(f"{side.name}Key{key}/{size}", (per_key + per_key_x) * 1e3,
                               per_key * 1e3)
                finally:
                    side.stop()
    with open(out, "w") as o:
        json.dump({"benchmarks": runs}, o, indent=1)


if __name__ == "__main__":
    main()
