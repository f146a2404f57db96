#!/usr/bin/env python3
"""Real time, peak memory and stderr size of `kelvaron generate` on each
hostile roster file of tests/hostile/hostile_inputs.py: the speed record of
the readers' bounds. A case past the time limit is killed and shown as such.

    bench/hostile.py PATH/TO/kelvaron [--timeout SECONDS] [--address-space MB] [CASE...]

--address-space caps the program's address space (RLIMIT_AS), so a build
that reads without bounds fails there instead of taking the machine's memory.
"""

import argparse
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "hostile"))
import hostile_inputs as make  # noqa: E402


def sixty_mb_heading(folder):
    path = os.path.join(folder, "long_heading.csv")
    with open(path, "wb") as f:
        f.write(b'Name,"' + b"h" * (60 * 1024 * 1024) + b'"\nAda Quill,1\n')
    return path


def cap(address_space_mb):
    if address_space_mb:
        limit = address_space_mb * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


CASES = [
    ("200,000 shared strings + 1M empty CONTINUE (5 MB .xls)", make.looping_shared_strings),
    ("one far blank cell per row, 1 sheet (0.7 MB .xls)",
     lambda d: make.far_column_sheets(d, sheets=1)),
    ("one far blank cell per row, 8 sheets (5 MB .xls)", make.far_column_sheets),
    ("one-letter players (20 MB .csv)", make.one_letter_csv),
    ("1M-column heading (7.5 MB .csv)", make.million_column_heading),
    ("60 MB heading (.csv)", sixty_mb_heading),
    ("forged heading (.csv)", make.forged_heading),
]


def measure(kelvaron, roster, folder, timeout, address_space_mb):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TEMP=os.path.join(folder, "temp"),
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    os.makedirs(env["TEMP"], exist_ok=True)
    start = time.monotonic()
    proc = subprocess.Popen([kelvaron, "generate", "--roster", roster, "--output",
                             os.path.join(folder, "out.xls")], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            preexec_fn=lambda: cap(address_space_mb))
    size = [0]

    def drain():
        while True:
            chunk = proc.stderr.read(1 << 16)
            if not chunk:
                break
            size[0] += len(chunk)

    reader = threading.Thread(target=drain)
    reader.start()
    timer = threading.Timer(timeout, lambda: proc.send_signal(signal.SIGKILL))
    timer.start()
    _, status, usage = os.wait4(proc.pid, 0)
    timer.cancel()
    seconds = time.monotonic() - start
    reader.join()
    code = os.waitstatus_to_exitcode(status)
    outcome = ("killed at %d s" % timeout if code == -signal.SIGKILL else
               "signal %d" % -code if code < 0 else "exit %d" % code)
    return seconds, usage.ru_maxrss / 1024, size[0], outcome


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kelvaron")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--address-space", type=int, default=0, metavar="MB")
    parser.add_argument("cases", nargs="*", help="numbers of the cases to run (from 1)")
    args = parser.parse_intermixed_args()
    print("%-52s %9s %9s %12s  %s" % ("case", "real s", "peak MB", "stderr B", "outcome"))
    for number, (name, maker) in enumerate(CASES, 1):
        if args.cases and str(number) not in args.cases:
            continue
        folder = tempfile.mkdtemp(prefix="kelvaron-bench-")
        try:
            roster = maker(folder)
            seconds, peak, stderr_bytes, outcome = measure(
                os.path.abspath(args.kelvaron), roster, folder, args.timeout, args.address_space)
            print("%-52s %9.2f %9.0f %12d  %s" % (name, seconds, peak, stderr_bytes, outcome),
                  flush=True)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
