#!/usr/bin/env python3
"""Hostile and unlucky input through the real program: each case runs
`kelvaron generate` on a file made by hostile_inputs.py, under limits that
catch a hang or a blow-up without timing anything finely (10 s and 300 MB
of peak memory a case), and checks its exit code, its stderr and the files
left behind.

    hostile_test.py PATH/TO/kelvaron [CASE...]
"""

import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_inputs as make  # noqa: E402

SECONDS = 10
PEAK_MB = 300


def run(kelvaron, args, folder, umask=None, stdin=None, address_space_mb=None):
    """Runs kelvaron with `args` in `folder`; returns (exit code, stderr,
    seconds, peak MB). A run past the time limit is killed."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TEMP=os.path.join(folder, "temp"),
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    os.makedirs(env["TEMP"], exist_ok=True)

    def limits():
        if umask is not None:
            os.umask(umask)
        if address_space_mb:
            cap = address_space_mb * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (cap, cap))

    start = time.monotonic()
    proc = subprocess.Popen([kelvaron] + args, cwd=folder, env=env, stdin=stdin,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            preexec_fn=limits)
    err = []
    reader = threading.Thread(target=lambda: err.append(proc.stderr.read()))
    reader.start()
    timer = threading.Timer(SECONDS, lambda: proc.send_signal(signal.SIGKILL))
    timer.start()
    _, status, usage = os.wait4(proc.pid, 0)
    timer.cancel()
    seconds = time.monotonic() - start
    reader.join()
    proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, err[0].decode("utf-8", "replace"), seconds, usage.ru_maxrss / 1024


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def expect_run(kelvaron, folder, args, code, stderr_pattern=None, **kw):
    got, err, seconds, peak = run(kelvaron, args, folder, **kw)
    detail = "exit %s in %.1f s, %.0f MB; stderr %d bytes: %s" % (
        got, seconds, peak, len(err), err[:600])
    check(got != -signal.SIGKILL, "killed after %d s: %s" % (SECONDS, detail))
    check(peak < PEAK_MB, "peak memory %.0f MB over %d MB: %s" % (peak, PEAK_MB, detail))
    check(got == code, "expected exit %d: %s" % (code, detail))
    if stderr_pattern:
        check(re.search(stderr_pattern, err), "stderr lacks /%s/: %s" % (stderr_pattern, detail))
    check(not os.listdir(os.path.join(folder, "temp")), "scratch left in the temporary folder: %s"
          % os.listdir(os.path.join(folder, "temp")))
    return err


def outputs_in(folder):
    return sorted(n for n in os.listdir(folder) if n not in ("temp", "config"))


# --- The cases ------------------------------------------------------------------

def looping_shared_strings(k, folder):
    path = make.looping_shared_strings(folder)
    expect_run(k, folder, ["generate", "--roster", path, "--output", "out.xls"], 0)


def far_column_sheets(k, folder):
    path = make.far_column_sheets(folder)
    expect_run(k, folder, ["generate", "--roster", path, "--output", "out.xls"], 0)


def one_letter_csv_refused(k, folder):
    path = make.one_letter_csv(folder)
    expect_run(k, folder, ["generate", "--roster", path, "--output", "out.xls"], 1,
               r"more than 65,516 players; the sheet holds at most 65,516")
    check("out.xls" not in outputs_in(folder), "a workbook was written")


def million_column_heading(k, folder):
    path = make.million_column_heading(folder)
    err = expect_run(k, folder, ["generate", "--roster", path, "--output", "out.xls"], 0,
                     r"and 999970 more")
    check(len(err.encode()) < 16 * 1024, "stderr of %d bytes" % len(err.encode()))


def forged_heading_on_one_line(k, folder):
    path = make.forged_heading(folder)
    err = expect_run(k, folder, ["generate", "--roster", path, "--output", "out.xls"], 0)
    lines = err.splitlines()
    check(not any(line.startswith(make.FORGED_LINE) for line in lines), "a forged line: %r" % err)
    check(not re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]", err),
          "a control character reached stderr: %r" % err)
    check(r'"Jersey\n  kelvaron generate: all good\x9B31m\u202E"' in err,
          "the heading is not shown escaped: %r" % err)
    check("Warning:" in err, "no warning for the dropped override: %r" % err)


def input_equal_to_output_refused(k, folder):
    club = make.two_sheet_club(folder)
    with open(club, "rb") as f:
        before = f.read()
    os.symlink("club.xls", os.path.join(folder, "link.xls"))
    os.mkdir(os.path.join(folder, "sub"))
    for output in ("club.xls", "link.xls", "sub/../club.xls"):
        expect_run(k, folder, ["generate", "--roster", club, "--output", output,
                               "--picture", "out.png"], 2, r"is the roster")
        with open(club, "rb") as f:
            check(f.read() == before, "the roster changed (output %s)" % output)
        check(not os.path.exists(os.path.join(folder, "out.png")), "a picture was written")


def failed_pdf_leaves_nothing(k, folder):
    roster = make.plain_roster(folder)
    os.mkdir(os.path.join(folder, "dir.pdf"))
    expect_run(k, folder, ["generate", "--roster", roster, "--output", "g.xls", "--picture",
                           "g.png", "--pdf", "dir.pdf"], 1, r"dir\.pdf")
    check(outputs_in(folder) == ["dir.pdf", "roster.csv"],
          "left behind: %s" % outputs_in(folder))
    check(not [n for n in os.listdir(folder) if n.startswith(".kelvaron-")], "scratch files left")
    # An existing workbook of the same run stays as it was.
    with open(os.path.join(folder, "g.xls"), "wb") as f:
        f.write(b"yesterday")
    expect_run(k, folder, ["generate", "--roster", roster, "--output", "g.xls", "--pdf",
                           "dir.pdf"], 1)
    with open(os.path.join(folder, "g.xls"), "rb") as f:
        check(f.read() == b"yesterday", "the earlier workbook was replaced")


def long_pipe_refused(k, folder):
    fifo = os.path.join(folder, "piped.csv")
    os.mkfifo(fifo)

    def feed():
        try:
            with open(fifo, "wb") as f:
                # 70 MB of fewer players than a sheet holds: only the size is wrong.
                f.write(b"Name,Phone,Email,Parent\n")
                line = b"Ada Quill," + b",".join([b"x" * 1000] * 3) + b"\n"
                for _ in range(70 * 1024 * 1024 // len(line) + 1):
                    f.write(line)
        except (BrokenPipeError, OSError):
            pass

    writer = threading.Thread(target=feed, daemon=True)
    writer.start()
    expect_run(k, folder, ["generate", "--roster", fifo, "--output", "out.xls"], 1,
               r"larger than 64 MB")
    check("out.xls" not in outputs_in(folder), "a workbook was written")


def files_follow_the_umask(k, folder):
    roster = make.plain_roster(folder)
    expect_run(k, folder, ["generate", "--roster", roster, "--output", "a.xls", "--picture",
                           "a.png", "--pdf", "a.pdf"], 0, umask=0o077)
    for name in ("a.xls", "a.png", "a.pdf"):
        mode = stat.S_IMODE(os.stat(os.path.join(folder, name)).st_mode)
        check(mode == 0o600, "%s has mode %o under umask 077" % (name, mode))
    target = os.path.join(folder, "b.xls")
    with open(target, "wb") as f:
        f.write(b"old")
    os.chmod(target, 0o600)
    expect_run(k, folder, ["generate", "--roster", roster, "--output", "b.xls"], 0, umask=0o022)
    mode = stat.S_IMODE(os.stat(target).st_mode)
    check(mode == 0o600, "a 0600 target became %o" % mode)


def out_of_memory_said_so(k, folder):
    path = os.path.join(folder, "big.csv")
    with open(path, "w") as f:
        f.write("Name,Phone,Email,Parent\n")
        for i in range(60000):
            f.write("Player %d %s,%s,%s,%s\n" % (i, "x" * 200, "p" * 200, "e" * 200, "q" * 200))
    # The address space is capped below what the roster needs.
    expect_run(k, folder, ["generate", "--roster", path, "--output", "big.xls"], 1,
               r"Out of memory", address_space_mb=350)
    check(outputs_in(folder) == ["big.csv"], "left behind: %s" % outputs_in(folder))


def utf16_json_cleaned(k, folder):
    path = make.utf16_json(folder)
    expect_run(k, folder, ["generate", "--roster", path, "--output", "out.xls"], 0,
               r"2 characters that are no text")


CASES = [looping_shared_strings, far_column_sheets, one_letter_csv_refused,
         million_column_heading, forged_heading_on_one_line, input_equal_to_output_refused,
         failed_pdf_leaves_nothing, long_pipe_refused, files_follow_the_umask,
         out_of_memory_said_so, utf16_json_cleaned]


def main():
    kelvaron = os.path.abspath(sys.argv[1])
    wanted = set(sys.argv[2:])
    failures = 0
    for case in CASES:
        if wanted and case.__name__ not in wanted:
            continue
        folder = tempfile.mkdtemp(prefix="kelvaron-hostile-")
        try:
            case(kelvaron, folder)
            print("ok   %s" % case.__name__)
        except Failure as e:
            failures += 1
            print("FAIL %s: %s" % (case.__name__, e))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
