#!/usr/bin/env python3
"""Generates a roster of N players with `kelvaron generate --output --pdf` and
checks both files with readers we did not write.

    check_pdf.py KELVARON N PAGES ARTIFACT_DIR [letter|a4]

- xlrd: every player's name in column C from row 12 on, the staff and count
  sections below the last player, the count's cached value N, the print area
  down to the notes and, for more than 27 players, the print titles (rows 2
  to 11);
- our PDF: PAGES pages (pdfinfo), Letter portrait (or A4 with `a4`, made
  with --paper a4), every font embedded (pdffonts), every name as text
  exactly once (pdftotext) and the player headings on every page;
- LibreOffice's PDF of our workbook: every name as text;
- the first page of both PDFs as pictures (pdftoppm) in ARTIFACT_DIR, side
  by side when ImageMagick is there, for a person to compare.

Prints one MISMATCH line per difference and exits 1 when there is one.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import xlrd

failures = []


def mismatch(text):
    failures.append(text)
    print("MISMATCH " + text)


def name_of(k):
    return "Rostername%04d" % k


def run(command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300,
                            **kwargs)
    if result.returncode != 0:
        raise SystemExit("%s failed (%d): %s" % (command[0], result.returncode,
                                                 result.stdout.decode(errors="replace")))
    return result.stdout.decode(errors="replace")


def check_workbook(path, players):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    added = max(0, players - 27)
    for k in range(1, players + 1):
        value = sheet.cell_value(10 + k, 2)
        if value != name_of(k):
            mismatch("workbook C%d: %r, expected %r" % (11 + k, value, name_of(k)))
    labels = {39 + added: (1, "ADDITIONAL STAFF NAMES"), 45 + added: (1, "AUTOMATED PLAYER COUNT"),
              45 + added + 0: (3, "NOTES:")}
    for row, (col, text) in labels.items():
        if row >= sheet.nrows or sheet.cell_value(row, col) != text:
            mismatch("workbook row %d: the label %r is not there" % (row + 1, text))
    count = sheet.cell_value(46 + added, 1) if 46 + added < sheet.nrows else None
    if count != players:
        mismatch("workbook B%d: count %r, expected %d" % (47 + added, count, players))
    names = {n.name: n for n in book.name_obj_list}
    area = names.get("Print_Area")
    if area is None:
        mismatch("workbook: no print area")
    else:
        _, rlo, rhi, clo, chi = area.area2d()
        if (rlo, rhi, clo, chi) != (0, 47 + added, 0, 7):
            mismatch("workbook print area rows %d-%d cols %d-%d, expected rows 1-%d A:G"
                     % (rlo + 1, rhi, clo, chi, 47 + added))
    titles = names.get("Print_Titles")
    if added:
        if titles is None:
            mismatch("workbook: no print titles")
        else:
            _, rlo, rhi, _, _ = titles.area2d()
            if (rlo, rhi) != (1, 11):
                mismatch("workbook print titles rows %d-%d, expected 2-11" % (rlo + 1, rhi))
    elif titles is not None:
        mismatch("workbook: print titles on a roster that fits the template")


def pdf_text(pdf):
    return run(["pdftotext", "-layout", pdf, "-"])


def check_names(label, text, players):
    found = set(int(m) for m in re.findall(r"Rostername(\d{4})", text))
    missing = [k for k in range(1, players + 1) if k not in found]
    if missing:
        mismatch("%s: %d players missing, first %s" % (label, len(missing), name_of(missing[0])))


def check_pages(text, players):
    """Every player on exactly one page, and the headings on every page."""
    pages = [page for page in text.split("\f") if page.strip()]
    counts = {}
    for number, page in enumerate(pages, 1):
        if "PLAYER'S NAME" not in page:
            mismatch("our PDF page %d has no player headings" % number)
        for m in re.findall(r"Rostername(\d{4})", page):
            counts[int(m)] = counts.get(int(m), 0) + 1
    twice = [k for k, n in counts.items() if n > 1]
    if twice:
        mismatch("our PDF: %d players printed more than once, first %s" % (len(twice), name_of(twice[0])))


PAPERS = {"letter": ("Letter", (612, 792)), "a4": ("A4", (595, 842))}


def check_our_pdf(pdf, pages, paper):
    info = run(["pdfinfo", pdf])
    got = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    print("our PDF: %d pages" % got)
    if got != pages:
        mismatch("our PDF has %d pages, expected %d" % (got, pages))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    name, points = PAPERS[paper]
    if not size or (round(float(size.group(1))), round(float(size.group(2)))) != points:
        mismatch("our PDF page size: %s, expected %s portrait %d x %d pts"
                 % ((size.group(0) if size else "none", name) + points))
    fonts = run(["pdffonts", pdf]).splitlines()[2:]
    print("our PDF fonts:\n  " + "\n  ".join(fonts))
    if not fonts:
        mismatch("our PDF has no fonts: the text is not text")
    for line in fonts:
        columns = line.split()
        # name type [encoding] emb sub uni object ID: "emb" is the 5th from the end.
        if len(columns) < 7 or columns[-5] != "yes":
            mismatch("our PDF font not embedded: " + line)


def libreoffice_pdf(workbook, workdir):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        raise SystemExit("soffice not found: install libreoffice-calc-nogui")
    out = os.path.join(workdir, "lo")
    os.makedirs(out)
    run([soffice, "--headless", "--norestore", "--nolockcheck",
         "-env:UserInstallation=file://" + os.path.join(workdir, "profile"),
         "--convert-to", "pdf", "--outdir", out, workbook],
        env=dict(os.environ, SAL_USE_VCLPLUGIN="svp"))
    return os.path.join(out, "roster.pdf")


def first_page_picture(pdf, target):
    run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, target])
    return target + ".png"


def main():
    if len(sys.argv) not in (5, 6) or (len(sys.argv) == 6 and sys.argv[5] not in PAPERS):
        raise SystemExit(__doc__)
    kelvaron, players, pages, artifacts = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    paper = sys.argv[5] if len(sys.argv) == 6 else "letter"
    os.makedirs(artifacts, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="kelvaron-pdf-") as work:
        roster = {"team": "Pdf Hawks", "season": "2026", "organization": "League",
                  "coach": {"name": "Coach", "phone": "555-0101", "email": "c@example.org"},
                  "players": [{"name": name_of(k), "birthdate": "6/15/2005", "phone": "555 0101",
                               "email": "p%d@example.org" % k, "parent": "Parent %d" % k}
                              for k in range(1, players + 1)]}
        roster_file = os.path.join(work, "roster.json")
        with open(roster_file, "w", encoding="utf-8") as f:
            json.dump(roster, f)
        workbook = os.path.join(work, "roster.xls")
        ours = os.path.join(work, "ours.pdf")
        run([kelvaron, "generate", "--roster", roster_file, "--output", workbook, "--pdf", ours]
            + (["--paper", paper] if len(sys.argv) == 6 else []),
            env=dict(os.environ, QT_QPA_PLATFORM="offscreen", TEMP=work))
        check_workbook(workbook, players)
        check_our_pdf(ours, pages, paper)
        check_names("our PDF", pdf_text(ours), players)
        check_pages(pdf_text(ours), players)
        theirs = libreoffice_pdf(workbook, work)
        check_names("LibreOffice's PDF", pdf_text(theirs), players)
        print("LibreOffice's PDF: %s pages"
              % re.search(r"^Pages:\s+(\d+)", run(["pdfinfo", theirs]), re.M).group(1))
        shutil.copy(ours, os.path.join(artifacts, "ours.pdf"))
        shutil.copy(theirs, os.path.join(artifacts, "libreoffice.pdf"))
        a = first_page_picture(ours, os.path.join(artifacts, "ours-page1"))
        b = first_page_picture(theirs, os.path.join(artifacts, "libreoffice-page1"))
        convert = shutil.which("convert")
        if convert:
            subprocess.run([convert, a, b, "-background", "white", "+append",
                            os.path.join(artifacts, "side_by_side.png")], timeout=120)
        print("Pictures in " + artifacts)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
