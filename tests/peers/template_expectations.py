#!/usr/bin/env python3
"""Writes the peer-reader expectations of the roster template, from the
template's design written out independently of the builder:
expected/template.json (xlrd), expected/template.csv.json (LibreOffice CSV)
and expected/template_resaved.json (the copy a peer program re-saved, after
the engine opened and saved it again). Run it after changing the design."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
import json
NAVY, LB, CREAM, WHITE, GREY, BLUE = "3A4A7E", "E2EBF6", "FDF6D7", "FFFFFF", "808080", "0000FF"
COLS = "BCDEFG"
cells = {}
def cols(a, b): return COLS[COLS.index(a):COLS.index(b) + 1]
def put(block, row, size, bold, fill, align, edges, wrap=False, colour=NAVY, line=("hair", GREY), last_row=None, fmt=None, font="Century Gothic", underline=None):
    a, b = block
    last_row = last_row or row
    for r in range(row, last_row + 1):
        for c in cols(a, b):
            border = {}
            border["left"] = list(line) if ("L" in edges and c == a) else None
            border["right"] = list(line) if ("R" in edges and c == b) else None
            border["top"] = list(line) if ("T" in edges and r == row) else None
            border["bottom"] = list(line) if ("B" in edges and r == last_row) else None
            f = {"name": font, "height": int(round(size * 20)), "bold": bold, "colour": colour}
            if underline is not None: f["underline"] = underline
            e = {"font": f, "fill": fill, "borders": border}
            if align: e["align"] = list(align)
            e["wrap"] = wrap
            if fmt: e["format"] = fmt
            cells["%s%d" % (c, r)] = e
LC = ("left", "centre"); CC = ("centre", "centre")
put("BG", 2, 14, True, NAVY, CC, "LRTB", colour=WHITE, line=("thin", NAVY))
put("BC", 3, 11, True, LB, LC, "LRB"); put("DG", 3, 11, False, WHITE, CC, "LRB")
put("BC", 4, 11, True, LB, LC, "LRTB"); put("DG", 4, 11, False, CREAM, CC, "LRTB")
put("BC", 5, 11, True, LB, LC, "LRTB"); put("DG", 5, 11, False, WHITE, CC, "LRTB")
put("BC", 6, 10, False, WHITE, None, "TB"); put("DE", 6, 10, False, WHITE, None, "B")
put("FF", 6, 10, False, WHITE, None, ""); put("GG", 6, 10, False, WHITE, None, "T")
put("BD", 7, 8, True, LB, LC, "LTB"); put("EE", 7, 8, True, LB, LC, "TB"); put("FG", 7, 8, True, LB, LC, "RTB")
put("BD", 8, 9, False, WHITE, LC, "LRTB"); put("EE", 8, 9, False, WHITE, LC, "LRTB", wrap=True); put("FG", 8, 9, False, WHITE, CC, "LRTB")
put("BD", 9, 9, False, CREAM, LC, "LRTB", wrap=True); put("EE", 9, 9, False, CREAM, LC, "LRTB", wrap=True); put("FG", 9, 9, False, CREAM, CC, "LRB")
put("BG", 10, 10, False, WHITE, None, "")
put("BB", 11, 8, True, LB, CC, "LTB")
for c in "CDEF": put((c, c), 11, 8, True, LB, LC, "TB")
put("GG", 11, 8, True, LB, LC, "RTB")
for r in range(12, 39):
    fill = WHITE if r % 2 == 0 else CREAM
    put("BB", r, 9, False, fill, LC, "LRTB")
    for c in "CDEF": put((c, c), r, 9, False, fill, LC, "LRTB", wrap=True)
    put("GG", r, 9, False, fill, LC, "LRTB", wrap=True, fmt="[$-409]d\\-mmm\\-yy;@")
put("FF", 12, 10, False, WHITE, LC, "LRTB", wrap=True, colour=BLUE, font="Arial", underline=1)
put("BG", 39, 10, False, WHITE, None, "")
put("FF", 39, 10, False, WHITE, None, "", fmt="[<=9999999]###\\-####;\\(###\\)\\ ###\\-####")
put("BD", 40, 8, True, LB, LC, "LTB"); put("EE", 40, 8, True, LB, LC, "TB"); put("FF", 40, 8, True, LB, LC, "TB"); put("GG", 40, 8, True, LB, LC, "RTB")
for r in range(41, 45):
    fill = WHITE if r % 2 == 1 else CREAM
    put("BD", r, 9, False, fill, LC, "LRTB", wrap=(fill == CREAM))
    for c in "EFG": put((c, c), r, 9, False, fill, LC, "LRTB", wrap=True)
put("BG", 45, 10, False, WHITE, None, "")
put("BC", 46, 8, True, LB, LC, "LRTB")
put("DD", 46, 8, True, None, None, "LT")
put("EG", 46, 9, False, WHITE, ("left", "top"), "LRTB", wrap=True, last_row=47)
put("BC", 47, 9, False, WHITE, LC, "LRTB")
put("DD", 47, 9, False, None, None, "LB")
texts = {"B2": "TEAM ROSTER", "B3": "TEAM NAME", "B4": "YEAR/SEASON", "B5": "ORGANIZATION",
         "B7": "COACH'S NAME", "E7": "PHONE NUMBER", "F7": "EMAIL ADDRESS", "B11": "#",
         "C11": "PLAYER'S NAME", "D11": "BIRTH DATE", "E11": "PHONE NUMBER", "F11": "EMAIL ADDRESS",
         "G11": "PARENT'S NAME", "B40": "ADDITIONAL STAFF NAMES", "E40": "PHONE NUMBER",
         "F40": "EMAIL ADDRESS", "G40": "POSITION", "B46": "AUTOMATED PLAYER COUNT", "D46": "NOTES:"}
for a, t in texts.items():
    cells[a]["value"] = t; cells[a]["type"] = "text"
for a in ["D3", "D4", "D5", "B8", "E8", "F8", "B12", "C12", "G38"]:
    cells[a]["type"] = "blank"
cells["B47"]["value"] = 0.0; cells["B47"]["type"] = "number"
cells["A1"] = {"type": "empty"}
merges = ["B2:G2", "B3:C3", "D3:G3", "B4:C4", "D4:G4", "B5:C5", "D5:G5", "B7:D7", "F7:G7", "B8:D8", "F8:G8",
          "B9:D9", "F9:G9", "B40:D40", "B41:D41", "B42:D42", "B43:D43", "B44:D44", "B46:C46", "E46:G47", "B47:C47"]
widths = {"A": 438, "B": 1206, "C": 7350, "D": 3108, "E": 4827, "F": 7350, "G": 7350, "H": 2560, "Z": 2560, "IV": 2560}
heights = {}
for r in range(1, 48):
    h = 360
    if r in (1, 6, 10, 39, 45): h = 120
    elif 2 <= r <= 5: h = 439
    elif r >= 46: h = 402
    heights[str(r)] = h
out = {"sheets": [{"name": "Team roster", "gridlines": False, "cells": cells, "merges": merges,
                   "column_widths": widths, "row_heights": heights, "print_area": "$A$1:$G$47"}]}
json.dump(out, open(os.path.join(HERE, "expected", "template.json"), "w"), indent=1, sort_keys=True)
csv = {"cells": {**{a: t for a, t in texts.items()}, "B47": "0", "D3": ""}}
json.dump(csv, open(os.path.join(HERE, "expected", "template.csv.json"), "w"), indent=1, sort_keys=True)
# The copy a peer program re-saved and the engine saved again: widths may be
# rounded, format codes rewritten and shared lines doubled; everything else
# stays.
import copy
resaved = copy.deepcopy(out)
s = resaved["sheets"][0]
del s["column_widths"]
for e in s["cells"].values():
    e.pop("format", None)
    # The peer program draws a line shared by two cells on both of them.
    e.pop("borders", None)
json.dump(resaved, open(os.path.join(HERE, "expected", "template_resaved.json"), "w"), indent=1, sort_keys=True)
