#!/usr/bin/env python3
"""Checks a .xls workbook with xlrd (a reader we did not write) against a JSON
file of expectations:

    check_xls.py WORKBOOK.xls EXPECTATIONS.json

Expectations (every key optional; see README.md):
{
  "palette": {"8": "3A4A7E", ...},
  "sheets": [{
    "name": "Team roster",
    "gridlines": false,
    "cells": {
      "B2": {"value": "TEAM ROSTER",          # text, number, true/false, or "#DIV/0!" with "type": "error"
             "type": "text",                  # text number date boolean error blank
             "font": {"name": "Century Gothic", "height": 280, "bold": true, "italic": false,
                      "underline": 1, "colour": "FFFFFF"},
             "fill": "3A4A7E",                # a solid fill's colour, or null for none
             "borders": {"left": ["thin", "3A4A7E"], "top": ["hair", "808080"], "bottom": null},
             "format": "0.00", "wrap": true, "align": ["centre", "centre"],
             "length": 32767, "startswith": "abc", "endswith": "|end"}
    },
    "merges": ["B2:G2", "E46:G47"],           # the complete list, in any order
    "column_widths": {"A": 438, "H": 2560},   # 1/256 of a character
    "row_heights": {"1": 120, "2": 439},      # twips, 1-based rows
    "print_area": "$A$1:$G$47"
  }]
}
Prints every mismatch and exits 1 when there is one.
"""
import json
import re
import sys

import xlrd

LINE_STYLES = {0: None, 1: "thin", 2: "medium", 3: "dashed", 4: "dotted", 5: "thick", 6: "double",
               7: "hair", 8: "medium dashed", 9: "dash-dot", 10: "medium dash-dot", 11: "dash-dot-dot",
               12: "medium dash-dot-dot", 13: "slanted dash-dot"}
H_ALIGN = {0: "general", 1: "left", 2: "centre", 3: "right", 4: "fill", 5: "justify", 6: "centre-across",
           7: "distributed"}
V_ALIGN = {0: "top", 1: "centre", 2: "bottom", 3: "justify", 4: "distributed"}
CELL_TYPES = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
              xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_BOOLEAN: "boolean", xlrd.XL_CELL_ERROR: "error",
              xlrd.XL_CELL_BLANK: "blank"}


def parse_cell(address):
    m = re.fullmatch(r"\$?([A-Z]+)\$?(\d+)", address)
    if not m:
        raise ValueError("not a cell address: " + address)
    col = 0
    for ch in m.group(1):
        col = col * 26 + ord(ch) - ord("A") + 1
    return int(m.group(2)) - 1, col - 1


def col_letters(col):
    out = ""
    col += 1
    while col:
        col, rem = divmod(col - 1, 26)
        out = chr(ord("A") + rem) + out
    return out


def address(row, col):
    return col_letters(col) + str(row + 1)


def hex_colour(book, index):
    rgb = book.colour_map.get(index)
    if rgb is None:
        return None
    return "%02X%02X%02X" % tuple(rgb)


class Checker:
    def __init__(self, path):
        self.book = xlrd.open_workbook(path, formatting_info=True)
        self.failures = []

    def expect(self, where, actual, expected):
        if isinstance(expected, float) or isinstance(actual, float):
            same = isinstance(actual, (int, float)) and isinstance(expected, (int, float)) and \
                abs(actual - expected) <= 1e-9 * max(1.0, abs(expected))
        elif isinstance(expected, str) and isinstance(actual, str):
            same = actual.upper() == expected.upper() if re.fullmatch(r"[0-9A-Fa-f]{6}", expected) else actual == expected
        else:
            same = actual == expected
        if not same:
            shown = actual if not isinstance(actual, str) or len(actual) < 80 else actual[:60] + "..."
            self.failures.append("%s: got %r, expected %r" % (where, shown, expected))

    def check_cell(self, sheet, ref, exp):
        row, col = parse_cell(ref)
        where = "%s!%s" % (sheet.name, ref)
        if row >= sheet.nrows or col >= sheet.ncols:
            if exp.get("type", "empty") != "empty":
                self.failures.append("%s: cell missing" % where)
            return
        cell = sheet.cell(row, col)
        ctype = CELL_TYPES[cell.ctype]
        if "type" in exp:
            expected_type = exp["type"]
            if expected_type == "number" and ctype == "date":
                ctype = "number"
            self.expect(where + " type", ctype, expected_type)
        if "value" in exp:
            value = cell.value
            if ctype == "boolean":
                value = bool(value)
            elif ctype == "error":
                value = xlrd.error_text_from_code.get(value, value)
            self.expect(where + " value", value, exp["value"])
        if "length" in exp:
            self.expect(where + " length", len(cell.value), exp["length"])
        if "startswith" in exp:
            self.expect(where + " start", str(cell.value)[:len(exp["startswith"])], exp["startswith"])
        if "endswith" in exp:
            self.expect(where + " end", str(cell.value)[-len(exp["endswith"]):], exp["endswith"])
        xf = self.book.xf_list[cell.xf_index]
        if "font" in exp:
            font = self.book.font_list[xf.font_index]
            actual = {"name": font.name, "height": font.height, "bold": bool(font.bold),
                      "italic": bool(font.italic), "underline": font.underline_type,
                      "colour": hex_colour(self.book, font.colour_index)}
            for key, value in exp["font"].items():
                self.expect(where + " font " + key, actual[key], value)
        if "fill" in exp:
            fill = None
            if xf.background.fill_pattern == 1:
                fill = hex_colour(self.book, xf.background.pattern_colour_index)
            self.expect(where + " fill", fill, exp["fill"])
        if "borders" in exp:
            b = xf.border
            actual = {
                "left": (b.left_line_style, b.left_colour_index),
                "right": (b.right_line_style, b.right_colour_index),
                "top": (b.top_line_style, b.top_colour_index),
                "bottom": (b.bottom_line_style, b.bottom_colour_index),
            }
            for side, value in exp["borders"].items():
                style, colour = actual[side]
                got = None if style == 0 else [LINE_STYLES[style], hex_colour(self.book, colour)]
                self.expect(where + " border " + side, got, value)
        if "format" in exp:
            self.expect(where + " format", self.book.format_map[xf.format_key].format_str, exp["format"])
        if "wrap" in exp:
            self.expect(where + " wrap", bool(xf.alignment.text_wrapped), exp["wrap"])
        if "align" in exp:
            got = [H_ALIGN[xf.alignment.hor_align], V_ALIGN[xf.alignment.vert_align]]
            self.expect(where + " align", got, exp["align"])

    def check_sheet(self, sheet, exp):
        name = sheet.name
        if "gridlines" in exp:
            self.expect(name + " gridlines shown", bool(sheet.show_grid_lines), exp["gridlines"])
        for ref, cell in exp.get("cells", {}).items():
            self.check_cell(sheet, ref, cell)
        if "merges" in exp:
            got = sorted(address(r1, c1) + ":" + address(r2 - 1, c2 - 1) for r1, r2, c1, c2 in sheet.merged_cells)
            self.expect(name + " merges", got, sorted(exp["merges"]))
        for letters, width in exp.get("column_widths", {}).items():
            col = parse_cell(letters + "1")[1]
            info = sheet.colinfo_map.get(col)
            self.expect("%s column %s width" % (name, letters), info.width if info else None, width)
        for row, height in exp.get("row_heights", {}).items():
            info = sheet.rowinfo_map.get(int(row) - 1)
            self.expect("%s row %s height" % (name, row), info.height if info else None, height)
        if "print_area" in exp:
            got = None
            for n in self.book.name_obj_list:
                if n.name == "Print_Area" and n.scope == sheet.number:
                    s, r1, r2, c1, c2 = n.area2d(clipped=False)
                    if s.number == sheet.number:
                        got = "$%s$%d:$%s$%d" % (col_letters(c1), r1 + 1, col_letters(c2 - 1), r2)
            self.expect(name + " print area", got, exp["print_area"])

    def run(self, expectations):
        for index, colour in expectations.get("palette", {}).items():
            self.expect("palette " + index, hex_colour(self.book, int(index)), colour)
        sheets = {s.name: s for s in self.book.sheets()}
        for exp in expectations.get("sheets", []):
            sheet = sheets.get(exp["name"])
            if sheet is None:
                self.failures.append("no sheet named %r (have %r)" % (exp["name"], list(sheets)))
                continue
            self.check_sheet(sheet, exp)
        return self.failures


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    with open(sys.argv[2], encoding="utf-8") as f:
        expectations = json.load(f)
    failures = Checker(sys.argv[1]).run(expectations)
    for failure in failures:
        print("MISMATCH " + failure)
    print("%s: %s" % (sys.argv[1], "ok" if not failures else "%d mismatches" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
