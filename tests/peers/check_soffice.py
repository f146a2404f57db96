#!/usr/bin/env python3
"""Checks a .xls workbook with LibreOffice (headless), a reader we did not write.

    check_soffice.py csv WORKBOOK.xls EXPECTED.json
        Converts the workbook's first sheet to CSV (UTF-8) and compares cells:
        {"cells": {"B2": "TEAM ROSTER", "C3": "42"}, "length": {"B6": 32767}}
        Values are the texts LibreOffice shows, as in its CSV export.
    check_soffice.py pages WORKBOOK.xls N
        Converts the workbook to PDF and checks that it has exactly N pages.

Each run uses its own LibreOffice profile, so checks may run in parallel.
Prints every mismatch and exits 1 when there is one.
"""
import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile


def parse_cell(address):
    m = re.fullmatch(r"\$?([A-Z]+)\$?(\d+)", address)
    col = 0
    for ch in m.group(1):
        col = col * 26 + ord(ch) - ord("A") + 1
    return int(m.group(2)) - 1, col - 1


def convert(workbook, target, workdir):
    """Runs soffice to convert the workbook; returns the output file's path."""
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        raise SystemExit("soffice not found: install libreoffice-calc-nogui")
    profile = os.path.join(workdir, "profile")
    outdir = os.path.join(workdir, "out")
    os.makedirs(outdir)
    command = [soffice, "--headless", "--norestore", "--nolockcheck",
               "-env:UserInstallation=file://" + profile,
               "--convert-to", target, "--outdir", outdir, os.path.abspath(workbook)]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300,
                            env=dict(os.environ, SAL_USE_VCLPLUGIN="svp"))
    produced = os.listdir(outdir)
    if result.returncode != 0 or not produced:
        raise SystemExit("soffice failed (%d): %s" % (result.returncode, result.stdout.decode(errors="replace")))
    return os.path.join(outdir, produced[0])


def check_csv(workbook, expectations_path):
    with open(expectations_path, encoding="utf-8") as f:
        expectations = json.load(f)
    failures = []
    with tempfile.TemporaryDirectory(prefix="kelvaron-soffice-") as workdir:
        # 44 = comma, 34 = double quote, 76 = UTF-8
        path = convert(workbook, "csv:Text - txt - csv (StarCalc):44,34,76", workdir)
        with open(path, encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))

    def cell(ref):
        r, c = parse_cell(ref)
        return rows[r][c] if r < len(rows) and c < len(rows[r]) else ""

    for ref, expected in expectations.get("cells", {}).items():
        got = cell(ref)
        if got != expected:
            shown = got if len(got) < 80 else got[:60] + "..."
            failures.append("%s: got %r, expected %r" % (ref, shown, expected))
    for ref, expected in expectations.get("length", {}).items():
        if len(cell(ref)) != expected:
            failures.append("%s: length %d, expected %d" % (ref, len(cell(ref)), expected))
    return failures


def count_pdf_pages(path):
    with open(path, "rb") as f:
        data = f.read()
    return len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", data))


def check_pages(workbook, expected):
    with tempfile.TemporaryDirectory(prefix="kelvaron-soffice-") as workdir:
        pages = count_pdf_pages(convert(workbook, "pdf", workdir))
    return [] if pages == expected else ["PDF has %d pages, expected %d" % (pages, expected)]


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("csv", "pages"):
        print(__doc__)
        return 2
    if sys.argv[1] == "csv":
        failures = check_csv(sys.argv[2], sys.argv[3])
    else:
        failures = check_pages(sys.argv[2], int(sys.argv[3]))
    for failure in failures:
        print("MISMATCH " + failure)
    print("%s: %s" % (sys.argv[2], "ok" if not failures else "%d mismatches" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
