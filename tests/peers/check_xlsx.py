#!/usr/bin/env python3
"""Checks an .xlsx workbook against the .xls written from the same model,
each read by a reader we did not write:

    check_xlsx.py cells   WORKBOOK.xls WORKBOOK.xlsx
    check_xlsx.py soffice WORKBOOK.xls WORKBOOK.xlsx
    check_xlsx.py resaved WORKBOOK.xls WORKBOOK.xlsx

cells: openpyxl reads the .xlsx, xlrd the .xls; every sheet's name, every
cell's value (formulas by their cached result) and type, which cells hold
formulas, fonts, number formats, fills, borders, alignment, protection,
merged blocks, column widths and row heights (compared in the pixels a
sheet shows), hidden rows and columns, the active sheet and cell, gridlines,
print area, rows repeated on every page, defined names and the page setup
(paper, orientation, margins, centring, scale, fit to pages, printed
gridlines and headings) must be equal. xlrd does not read the page setup, so
those records are read from the sheet's records in the stream xlrd opened.

soffice: headless LibreOffice converts both to PDF; the page counts and the
text of every page (pdftotext) must be equal.

resaved: LibreOffice opens each and saves it as .xlsx; the two must hold the
same sheet (what opening our .xlsx and saving it again keeps is what it
keeps of the .xls).

Prints one MISMATCH line per difference and exits 1 when there is one.
"""
import datetime
import os
import struct
import subprocess
import sys
import tempfile

import openpyxl
import xlrd
import xlrd.compdoc
from openpyxl.styles.numbers import BUILTIN_FORMATS, BUILTIN_FORMATS_REVERSE
from openpyxl.utils.datetime import to_excel

from check_soffice import convert
from check_xls import col_letters

failures = []

LINE_STYLES = [None, "thin", "medium", "dashed", "dotted", "thick", "double", "hair", "mediumDashed",
               "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"]
PATTERNS = [None, "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal", "darkVertical",
            "darkDown", "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical",
            "lightDown", "lightUp", "lightGrid", "lightTrellis", "gray125", "gray0625"]
H_ALIGN = ["general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"]
V_ALIGN = ["top", "center", "bottom", "justify", "distributed"]
UNDERLINES = {0: None, 1: "single", 2: "double", 0x21: "singleAccounting", 0x22: "doubleAccounting"}
ESCAPEMENTS = {0: None, 1: "superscript", 2: "subscript"}
DIGIT_WIDTH = 7  # pixels of the widest digit of Arial 10 and Calibri 11


def mismatch(where, xls, xlsx):
    failures.append(where)
    print("MISMATCH %s: .xls %r, .xlsx %r" % (where, xls, xlsx))


def same(where, xls, xlsx):
    if isinstance(xls, float) or isinstance(xlsx, float):
        equal = isinstance(xls, (int, float)) and isinstance(xlsx, (int, float)) and \
            abs(xls - xlsx) <= 1e-9 * max(1.0, abs(xls))
    else:
        equal = xls == xlsx
    if not equal:
        mismatch(where, xls, xlsx)


# --- the .xls side: xlrd, and the sheet records it does not interpret ---

def sheet_records(path, book, index):
    """(type, data) of every record of sheet `index`'s substream, from the
    Workbook stream of the file as xlrd's compound-file reader gives it."""
    with open(path, "rb") as f:
        mem = xlrd.compdoc.CompDoc(f.read(), logfile=open(os.devnull, "w")).get_named_stream("Workbook")
    pos = book._sh_abs_posn[index] - book.base  # xlrd's offsets count from the file's start
    records = []
    while pos + 4 <= len(mem):
        rtype, size = struct.unpack_from("<HH", mem, pos)
        records.append((rtype, mem[pos + 4:pos + 4 + size]))
        pos += 4 + size
        if rtype == 0x000A:  # EOF
            break
    return records


def xls_sheet_facts(path, book, index):
    facts = {"left": 0.75, "right": 0.75, "top": 1.0, "bottom": 1.0, "hcenter": False,
             "vcenter": False, "print_gridlines": False, "print_headings": False,
             "fit_to_page": False, "formulas": set(), "active": None, "selection": None}
    for rtype, data in sheet_records(path, book, index):
        if rtype == 0x00A1:  # SETUP
            paper, scale, _start, fit_w, fit_h, options = struct.unpack_from("<HHHHHH", data, 0)
            header, footer = struct.unpack_from("<dd", data, 16)
            no_printer_data = options & 0x04
            facts.update(paper=None if no_printer_data else paper,
                         landscape=None if no_printer_data else not (options & 0x02),
                         scale=None if no_printer_data else scale,
                         fit_width=fit_w, fit_height=fit_h, header=header, footer=footer)
        elif rtype in (0x26, 0x27, 0x28, 0x29):
            facts[{0x26: "left", 0x27: "right", 0x28: "top", 0x29: "bottom"}[rtype]] = \
                struct.unpack_from("<d", data)[0]
        elif rtype == 0x83:
            facts["hcenter"] = bool(struct.unpack_from("<H", data)[0])
        elif rtype == 0x84:
            facts["vcenter"] = bool(struct.unpack_from("<H", data)[0])
        elif rtype == 0x2B:
            facts["print_gridlines"] = bool(struct.unpack_from("<H", data)[0])
        elif rtype == 0x2A:
            facts["print_headings"] = bool(struct.unpack_from("<H", data)[0])
        elif rtype == 0x81:  # WSBOOL
            facts["fit_to_page"] = bool(struct.unpack_from("<H", data)[0] & 0x0100)
        elif rtype == 0x0006:  # FORMULA
            row, col = struct.unpack_from("<HH", data)
            facts["formulas"].add((row, col))
        elif rtype == 0x001D:  # SELECTION
            _pane, row, col, _ref, count = struct.unpack_from("<BHHHH", data)
            r1, r2, c1, c2 = struct.unpack_from("<HHBB", data, 9) if count else (row, row, col, col)
            facts["active"] = (row, col)
            facts["selection"] = (r1, c1, r2, c2)
    return facts


def column_pixels(width256):
    return int((width256 + 128 // DIGIT_WIDTH) / 256 * DIGIT_WIDTH)


def colour(book, index, automatic=None):
    rgb = book.colour_map.get(index)
    if rgb is None:
        return automatic
    return "%02X%02X%02X" % tuple(rgb)


def xls_format(book, xf):
    key = xf.format_key
    if key < 164 and key in BUILTIN_FORMATS:
        return key
    code = book.format_map[key].format_str
    return BUILTIN_FORMATS_REVERSE.get(code, code)


def xls_style(book, xf):
    font = book.font_list[xf.font_index]
    bg = xf.background
    b = xf.border
    al = xf.alignment
    pattern = PATTERNS[bg.fill_pattern] if bg.fill_pattern < len(PATTERNS) else bg.fill_pattern
    return {
        "font": (font.name, font.height, bool(font.bold), bool(font.italic),
                 UNDERLINES.get(font.underline_type), bool(font.struck_out),
                 ESCAPEMENTS.get(font.escapement),
                 None if font.colour_index == 0x7FFF else colour(book, font.colour_index, "000000")),
        "format": xls_format(book, xf),
        "fill": (pattern,
                 colour(book, bg.pattern_colour_index, "000000") if bg.fill_pattern else None,
                 colour(book, bg.background_colour_index, "FFFFFF") if bg.fill_pattern > 1 else None),
        "borders": tuple(
            (LINE_STYLES[style], colour(book, index, "000000")) if style else None
            for style, index in ((b.left_line_style, b.left_colour_index),
                                 (b.right_line_style, b.right_colour_index),
                                 (b.top_line_style, b.top_colour_index),
                                 (b.bottom_line_style, b.bottom_colour_index))),
        "alignment": (H_ALIGN[al.hor_align], V_ALIGN[al.vert_align], bool(al.text_wrapped),
                      al.indent_level, al.rotation, bool(al.shrink_to_fit)),
        "protection": (bool(xf.protection.cell_locked), bool(xf.protection.formula_hidden)),
    }


def xls_value(cell):
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return None
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return bool(cell.value)
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code.get(cell.value, cell.value)
    return cell.value


# --- the .xlsx side: openpyxl ---

def rgb_of(color, automatic=None):
    if color is None or color.type != "rgb" or color.rgb is None:
        return automatic
    return color.rgb[-6:].upper()


def xlsx_style(cell):
    f = cell.font
    fill = cell.fill
    b = cell.border
    al = cell.alignment
    code = cell.number_format
    pattern = fill.fill_type if fill is not None else None
    return {
        "font": (f.name, int(round(f.sz * 20)), bool(f.b), bool(f.i), f.u, bool(f.strike),
                 f.vertAlign, rgb_of(f.color)),
        "format": BUILTIN_FORMATS_REVERSE.get(code, code),
        "fill": (pattern, rgb_of(fill.fgColor, "000000") if pattern else None,
                 rgb_of(fill.bgColor, "FFFFFF") if pattern and pattern != "solid" else None),
        "borders": tuple((side.style, rgb_of(side.color, "000000")) if side.style else None
                         for side in (b.left, b.right, b.top, b.bottom)),
        "alignment": (al.horizontal or "general", al.vertical or "bottom", bool(al.wrap_text),
                      int(al.indent or 0), int(al.text_rotation or 0), bool(al.shrink_to_fit)),
        "protection": (cell.protection.locked is not False, bool(cell.protection.hidden)),
    }


def xlsx_value(cell):
    v = cell.value
    if isinstance(v, datetime.datetime):
        return float(to_excel(v))
    if isinstance(v, (datetime.date, datetime.time)):
        return float(to_excel(v))
    if isinstance(v, int) and not isinstance(v, bool):
        return float(v)
    if v == "":
        return None
    return v


def range_rows(text):
    """(first, last) 0-based rows of "2:11" / "$2:$11"."""
    if not text:
        return None
    first, last = text.replace("$", "").split(":")
    return int(first) - 1, int(last) - 1


def compare_cells(xls_path, xlsx_path):
    book = xlrd.open_workbook(xls_path, formatting_info=True)
    # openpyxl's full reader replaces the cells a merged block covers with
    # placeholders of its own; its read-only reader gives every cell as stored.
    values = openpyxl.load_workbook(xlsx_path, data_only=True)
    formulas = openpyxl.load_workbook(xlsx_path)
    stored = openpyxl.load_workbook(xlsx_path, read_only=True, data_only=True)
    same("sheet names", book.sheet_names(), values.sheetnames)
    # WINDOW2's "sheet shown" flag marks the active sheet of an .xls.
    same("active sheet", [s.number for s in book.sheets() if s.sheet_visible][:1] or [0],
         [values.sheetnames.index(values.active.title)])
    for index, sheet in enumerate(book.sheets()):
        ws = values.worksheets[index]
        wf = formulas.worksheets[index]
        cells = {(c.row - 1, c.column - 1): c for row in stored.worksheets[index].iter_rows()
                 for c in row if hasattr(c, "row")}
        name = sheet.name
        facts = xls_sheet_facts(xls_path, book, index)

        rows = max(sheet.nrows, ws.max_row)
        cols = max(sheet.ncols, ws.max_column)
        xlsx_formulas = set()
        for r in range(rows):
            for c in range(cols):
                where = "%s!%s%d" % (name, col_letters(c), r + 1)
                xc = sheet.cell(r, c) if r < sheet.nrows and c < sheet.ncols else None
                oc = cells.get((r, c))
                same(where + " value", xls_value(xc) if xc else None,
                     xlsx_value(oc) if oc is not None else None)
                if isinstance(wf.cell(row=r + 1, column=c + 1).value, str) and \
                        wf.cell(row=r + 1, column=c + 1).data_type == "f":
                    xlsx_formulas.add((r, c))
                if xc is None or xc.ctype == xlrd.XL_CELL_EMPTY or oc is None:
                    xls_set = xc is not None and xc.ctype != xlrd.XL_CELL_EMPTY
                    if xls_set != (oc is not None):
                        mismatch(where + " a cell of its own", xls_set, oc is not None)
                    continue  # a cell that was never set: no style of its own on either side
                xs, os_ = xls_style(book, book.xf_list[xc.xf_index]), xlsx_style(oc)
                for key in xs:
                    same(where + " " + key, xs[key], os_[key])
        # An error constant has no form of its own in libxlsxwriter: it is the
        # formula of that error ("=#N/A"), with the same shown value.
        errors = {(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)
                  if sheet.cell_type(r, c) == xlrd.XL_CELL_ERROR}
        same(name + " formula cells", sorted(facts["formulas"]), sorted(xlsx_formulas - (errors - facts["formulas"])))

        same(name + " merges", sorted((r1, r2 - 1, c1, c2 - 1) for r1, r2, c1, c2 in sheet.merged_cells),
             sorted((m.min_row - 1, m.max_row - 1, m.min_col - 1, m.max_col - 1)
                    for m in ws.merged_cells.ranges))

        # Column widths and hidden columns, in the pixels the sheet shows.
        standard = column_pixels(8 * 256) if sheet.standardwidth is None else None
        xlsx_cols = {}
        for dim in ws.column_dimensions.values():
            for c in range(dim.min - 1, dim.max):
                xlsx_cols[c] = dim
        for c in range(max(cols, max(sheet.colinfo_map, default=0) + 1, max(xlsx_cols, default=0) + 1)):
            info = sheet.colinfo_map.get(c)
            dim = xlsx_cols.get(c)
            xls_px = column_pixels(info.width) if info and info.width else "default"
            xlsx_px = column_pixels(round(dim.width * 256)) if dim is not None and dim.customWidth \
                and dim.width else "default"
            if xls_px != xlsx_px:
                xls_default = "default" if xls_px == "default" else xls_px
                # A column written with the standard width is the standard width.
                if not (xls_px == "default" and xlsx_px == 64 or xlsx_px == "default" and xls_px == 64):
                    mismatch("%s column %s width (pixels)" % (name, col_letters(c)), xls_default, xlsx_px)
            same("%s column %s hidden" % (name, col_letters(c)), bool(info and info.hidden),
                 bool(dim is not None and dim.hidden))
        del standard

        default_xls = sheet.default_row_height
        default_xlsx = round(ws.sheet_format.defaultRowHeight * 20)
        same(name + " default row height", default_xls, default_xlsx)
        for r in range(max(rows, max(sheet.rowinfo_map, default=0) + 1)):
            info = sheet.rowinfo_map.get(r)
            dim = ws.row_dimensions.get(r + 1) if hasattr(ws.row_dimensions, "get") else None
            xls_h = info.height if info else default_xls
            xlsx_h = round(dim.ht * 20) if dim is not None and dim.ht else default_xlsx
            same("%s row %d height" % (name, r + 1), xls_h, xlsx_h)
            same("%s row %d hidden" % (name, r + 1), bool(info and info.hidden),
                 bool(dim is not None and dim.hidden))

        # Window: gridlines, active cell and selection.
        same(name + " gridlines shown", bool(sheet.show_grid_lines), ws.sheet_view.showGridLines is not False)
        selection = ws.sheet_view.selection[0] if ws.sheet_view.selection else None
        active = selection.activeCell if selection and selection.activeCell else "A1"
        if facts["active"]:
            same(name + " active cell", "%s%d" % (col_letters(facts["active"][1]), facts["active"][0] + 1),
                 active)

        # Print area and rows repeated on every page (names on the .xls side).
        area = titles = None
        for n in book.name_obj_list:
            if n.scope != index or not n.builtin:
                continue
            if n.name == "Print_Area":
                _s, r1, r2, c1, c2 = n.area2d(clipped=False)
                area = "$%s$%d:$%s$%d" % (col_letters(c1), r1 + 1, col_letters(c2 - 1), r2)
            elif n.name == "Print_Titles":
                _s, r1, r2, c1, c2 = n.area2d(clipped=False)
                titles = (r1, r2 - 1)
        xlsx_area = ws.print_area
        if isinstance(xlsx_area, (list, tuple)):
            xlsx_area = ",".join(xlsx_area)
        xlsx_area = xlsx_area.split("!")[-1] if xlsx_area else None
        same(name + " print area", area, xlsx_area)
        same(name + " rows on every page", titles, range_rows(ws.print_title_rows))

        setup = ws.page_setup
        fit = bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage)
        same(name + " paper", facts.get("paper") or 1, int(setup.paperSize or 1))
        same(name + " landscape", bool(facts.get("landscape")), setup.orientation == "landscape")
        same(name + " fit to pages", facts["fit_to_page"], fit)
        if facts["fit_to_page"]:
            same(name + " pages wide", facts["fit_width"], int(setup.fitToWidth if setup.fitToWidth is not None else 1))
            same(name + " pages tall", facts["fit_height"], int(setup.fitToHeight if setup.fitToHeight is not None else 1))
        else:
            same(name + " scale", facts.get("scale") or 100, int(setup.scale or 100))
        m = ws.page_margins
        for key, got in (("left", m.left), ("right", m.right), ("top", m.top), ("bottom", m.bottom),
                         ("header", m.header), ("footer", m.footer)):
            same(name + " margin " + key, float(facts.get(key, 0.5 if key in ("header", "footer") else 0)), float(got))
        po = ws.print_options
        same(name + " centred across", facts["hcenter"], bool(po.horizontalCentered))
        same(name + " centred down", facts["vcenter"], bool(po.verticalCentered))
        same(name + " gridlines printed", facts["print_gridlines"], bool(po.gridLines))
        same(name + " headings printed", facts["print_headings"], bool(po.headings))

    # Defined names other than the print area and titles.
    xls_names = sorted((n.name, n.scope if n.scope >= 0 else None) for n in book.name_obj_list if not n.builtin)
    xlsx_names = sorted((d.name, d.localSheetId) for d in values.defined_names.definedName
                        if not d.name.startswith("_xlnm."))
    same("defined names", xls_names, xlsx_names)


# --- LibreOffice's PDFs of both ---

def pdf_pages(pdf):
    info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, check=True).stdout.decode()
    return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def pdf_pages_text(pdf):
    """Each page's text in drawing order (pdftotext -raw)."""
    return subprocess.run(["pdftotext", "-raw", pdf, "-"], stdout=subprocess.PIPE,
                          check=True).stdout.decode().split("\f")


def compare_soffice(xls_path, xlsx_path):
    """Same pages holding the same text. A text that LibreOffice wraps in one
    file may fit on one line in the other (its two importers round column
    widths a little differently), so a page's text is compared as the
    characters it holds, whatever the lines they were set on."""
    with tempfile.TemporaryDirectory(prefix="kelvaron-xlsx-") as workdir:
        xls_pdf, xlsx_pdf = (convert(path, "pdf", os.path.join(workdir, kind))
                             for path, kind in ((xls_path, "xls"), (xlsx_path, "xlsx")))
        same("pages", pdf_pages(xls_pdf), pdf_pages(xlsx_pdf))
        for k, (a, b) in enumerate(zip(pdf_pages_text(xls_pdf), pdf_pages_text(xlsx_pdf))):
            a_chars = sorted("".join(a.split()))
            b_chars = sorted("".join(b.split()))
            if a_chars != b_chars:
                mismatch("page %d text" % (k + 1), " ".join(a.split())[:200], " ".join(b.split())[:200])


# --- LibreOffice opening each and saving it again as .xlsx ---

def lo_style(cell):
    style = xlsx_style(cell)
    name, height, bold, italic, underline, strike, script, colour = style["font"]
    # LibreOffice writes an automatic font colour as black, and a locale
    # tag before a format it took from an .xls ("[$-409]m/d/yyyy").
    style["font"] = (name, height, bold, italic, underline, strike, script, colour or "000000")
    code = style["format"]
    if isinstance(code, str):
        code = code.replace("[$-409]", "")
        style["format"] = BUILTIN_FORMATS_REVERSE.get(code, code)
    return style


def compare_resaved(xls_path, xlsx_path):
    """LibreOffice opens our .xls and our .xlsx and saves each as .xlsx: the
    two must hold the same sheet (values, formats, merges, widths, heights,
    print setup). Its own rounding of widths and heights is allowed for; the
    window settings are left out (a headless LibreOffice does not keep them
    from an .xlsx, not even from its own)."""
    with tempfile.TemporaryDirectory(prefix="kelvaron-xlsx-") as workdir:
        paths = [convert(path, "xlsx:Calc MS Excel 2007 XML", os.path.join(workdir, kind))
                 for path, kind in ((xls_path, "xls"), (xlsx_path, "xlsx"))]
        books = [openpyxl.load_workbook(path, read_only=True, data_only=True) for path in paths]
        full = [openpyxl.load_workbook(path, data_only=True) for path in paths]
        same("sheet names", books[0].sheetnames, books[1].sheetnames)
        for index, name in enumerate(books[0].sheetnames):
            cells = [{(c.row, c.column): c for row in b.worksheets[index].iter_rows() for c in row
                      if hasattr(c, "row")} for b in books]
            for key in sorted(set(cells[0]) | set(cells[1])):
                where = "%s!%s%d" % (name, col_letters(key[1] - 1), key[0])
                a, b = cells[0].get(key), cells[1].get(key)
                same(where + " value", xlsx_value(a) if a is not None else None,
                     xlsx_value(b) if b is not None else None)
                if a is not None and b is not None:
                    sa, sb = lo_style(a), lo_style(b)
                    for k in sa:
                        same(where + " " + k, sa[k], sb[k])
            wa, wb = full[0].worksheets[index], full[1].worksheets[index]
            same(name + " merges", sorted(str(m) for m in wa.merged_cells.ranges),
                 sorted(str(m) for m in wb.merged_cells.ranges))
            for letter in sorted(set(wa.column_dimensions) | set(wb.column_dimensions)):
                x, y = wa.column_dimensions[letter].width or 0, wb.column_dimensions[letter].width or 0
                if abs(x - y) > 0.05:
                    mismatch("%s column %s width" % (name, letter), x, y)
            for r in range(1, max(wa.max_row, wb.max_row) + 1):
                x, y = wa.row_dimensions[r].ht or 0, wb.row_dimensions[r].ht or 0
                # LibreOffice re-measures a few rows of wrapped text when it
                # opens an .xlsx (20.1 pt come back as 19.5 pt).
                if abs(x - y) > 0.75:
                    mismatch("%s row %d height" % (name, r), x, y)
            for attr in ("print_area", "print_title_rows"):
                same(name + " " + attr, getattr(wa, attr), getattr(wb, attr))
            for attr in ("paperSize", "orientation", "fitToWidth", "fitToHeight", "scale"):
                same(name + " " + attr, getattr(wa.page_setup, attr), getattr(wb.page_setup, attr))
            for attr in ("left", "right", "top", "bottom"):
                same(name + " margin " + attr, getattr(wa.page_margins, attr),
                     getattr(wb.page_margins, attr))
            for attr in ("horizontalCentered", "verticalCentered", "gridLines"):
                same(name + " " + attr, getattr(wa.print_options, attr), getattr(wb.print_options, attr))


def main():
    modes = {"cells": compare_cells, "soffice": compare_soffice, "resaved": compare_resaved}
    if len(sys.argv) != 4 or sys.argv[1] not in modes:
        print(__doc__)
        return 2
    modes[sys.argv[1]](sys.argv[2], sys.argv[3])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
