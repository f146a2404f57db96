#!/usr/bin/env python3
"""Two commands run alternately, to tell a change from the machine's noise.

    bench/alternate.py N OLD COMMAND... -- NEW COMMAND...

Runs the first command and then the second, N times over, and prints for
each the shortest, first-quartile and median wall time and the median CPU
time of the process (user + system, in the 10 ms steps the system counts).
Taking turns puts both through the same busy and quiet moments of a shared
machine, which a run of one after the other does not. Output goes nowhere;
a command that fails stops the comparison.
"""
import os
import statistics
import subprocess
import sys
import time


def main(argv):
    if len(argv) < 4 or "--" not in argv[2:]:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    runs = int(argv[1])
    rest = argv[2:]
    cut = rest.index("--")
    commands = [rest[:cut], rest[cut + 1:]]
    figures = [[], []]
    for _ in range(runs):
        for which, command in enumerate(commands):
            before = os.times()
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           check=True)
            wall = (time.perf_counter() - start) * 1000
            after = os.times()
            cpu = ((after.children_user - before.children_user) +
                   (after.children_system - before.children_system)) * 1000
            figures[which].append((wall, cpu))
    for name, runs_of in zip(("old", "new"), figures):
        walls = sorted(wall for wall, _ in runs_of)
        cpus = [cpu for _, cpu in runs_of]
        print(f"{name}: wall ms min {walls[0]:.1f} q1 {walls[len(walls) // 4]:.1f} "
              f"median {statistics.median(walls):.1f}; cpu ms median {statistics.median(cpus):.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
