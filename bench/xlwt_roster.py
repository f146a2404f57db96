#!/usr/bin/python3
"""The roster workbook written with xlwt, for comparing speed with our own
writer: the same box and player cells, fonts, fills, hair borders, merges,
column widths and row heights as the generated workbook, read from the same
roster JSON.

    xlwt_roster.py ROSTER.json OUT.xls [ROSTER.json OUT.xls ...]

More than one pair writes one workbook per roster in the one process, as a
league's batch would.
"""
import datetime
import json
import sys

import xlwt

EPOCH = datetime.date(1899, 12, 30)
NAVY, WHITE, CREAM, LIGHT_BLUE, GREY, BLUE = 0x3E, 0x09, 0x1A, 0x2C, 0x17, 0x0C


def style(size, fill=None, bold=False, color=NAVY, wrap=False, align="left", font="Century Gothic",
          underline=False, fmt=None, line=xlwt.Borders.HAIR, line_color=GREY):
    s = xlwt.XFStyle()
    f = xlwt.Font()
    f.name = font
    f.height = int(size * 20 + 0.5)
    f.bold = bold
    f.colour_index = color
    f.underline = underline
    s.font = f
    if fill is not None:
        p = xlwt.Pattern()
        p.pattern = xlwt.Pattern.SOLID_PATTERN
        p.pattern_fore_colour = fill
        s.pattern = p
    a = xlwt.Alignment()
    a.horz = {"left": xlwt.Alignment.HORZ_LEFT, "center": xlwt.Alignment.HORZ_CENTER}[align]
    a.vert = xlwt.Alignment.VERT_CENTER
    a.wrap = 1 if wrap else 0
    s.alignment = a
    b = xlwt.Borders()
    b.left = b.right = b.top = b.bottom = line
    b.left_colour = b.right_colour = b.top_colour = b.bottom_colour = line_color
    s.borders = b
    s.protection = xlwt.Protection()
    s.protection.cell_locked = 0
    s.protection.formula_hidden = 0
    if fmt:
        s.num_format_str = fmt
    return s


def write_roster(roster_path, out_path):
    with open(roster_path, encoding="utf-8") as f:
        roster = json.load(f)
    book = xlwt.Workbook(encoding="utf-8")
    for index, rgb in ((NAVY, (0x3A, 0x4A, 0x7E)), (CREAM, (0xFD, 0xF6, 0xD7)), (LIGHT_BLUE, (0xE2, 0xEB, 0xF6))):
        book.set_colour_RGB(index, *rgb)
    sheet = book.add_sheet("Roster")
    for col, width in enumerate((438, 1206, 7350, 3108, 4827, 7350, 7350)):
        sheet.col(col).width = width

    def height(row, points):
        r = sheet.row(row)
        r.height_mismatch = True
        r.height = int(points * 20 + 0.5)

    title = style(14, NAVY, bold=True, color=WHITE, align="center", line=xlwt.Borders.THIN, line_color=NAVY)
    label = style(11, LIGHT_BLUE, bold=True)
    heading = style(8, LIGHT_BLUE, bold=True)
    height(1, 6)
    for row in range(1, 5):
        height(row, 21.95)
    sheet.write_merge(1, 1, 1, 6, "TEAM ROSTER", title)
    coach = roster.get("coach") or {}
    for row, caption, key, fill in ((2, "TEAM NAME", "team", WHITE), (3, "YEAR/SEASON", "season", CREAM),
                                    (4, "ORGANIZATION", "organization", WHITE)):
        sheet.write_merge(row, row, 1, 2, caption, label)
        sheet.write_merge(row, row, 3, 6, roster.get(key) or "", style(11, fill, align="center"))
    sheet.write_merge(6, 6, 1, 3, "COACH'S NAME", heading)
    sheet.write(6, 4, "PHONE NUMBER", heading)
    sheet.write_merge(6, 6, 5, 6, "EMAIL ADDRESS", heading)
    sheet.write_merge(7, 7, 1, 3, coach.get("name") or "", style(9, WHITE))
    sheet.write(7, 4, coach.get("phone") or "", style(9, WHITE, wrap=True))
    sheet.write_merge(7, 7, 5, 6, coach.get("email") or "", style(9, WHITE, align="center"))
    for col, caption in enumerate(("#", "PLAYER'S NAME", "BIRTH DATE", "PHONE NUMBER", "EMAIL ADDRESS",
                                   "PARENT'S NAME"), start=1):
        sheet.write(10, col, caption, heading)

    looks = {}
    for fill in (WHITE, CREAM):
        looks[fill] = (style(9, fill), style(9, fill, wrap=True),
                       style(9, fill, wrap=True, fmt="M/D/YYYY"),
                       style(9, fill, wrap=True, fmt="[$-409]d\\-mmm\\-yy;@"))
    keys = ("name", "birthdate", "phone", "email", "parent")
    row = 11
    for number, player in enumerate(roster.get("players") or [], start=1):
        if not player.get("name"):
            row += 1
            continue
        height(row, 18)
        number_look, text_look, date_look, parent_look = looks[WHITE if row % 2 == 1 else CREAM]
        sheet.write(row, 1, number, number_look)
        for col, key in enumerate(keys, start=2):
            value = player.get(key) or ""
            look = parent_look if key == "parent" else text_look
            if key == "birthdate" and value.count("/") == 2:
                m, d, y = (int(part) for part in value.split("/"))
                value = (datetime.date(y, m, d) - EPOCH).days
                look = date_look
            sheet.write(row, col, value, look)
        row += 1
    book.save(out_path)


def main():
    args = sys.argv[1:]
    if not args or len(args) % 2:
        sys.exit("usage: xlwt_roster.py ROSTER.json OUT.xls [ROSTER.json OUT.xls ...]")
    for roster_path, out_path in zip(args[::2], args[1::2]):
        write_roster(roster_path, out_path)


if __name__ == "__main__":
    main()
