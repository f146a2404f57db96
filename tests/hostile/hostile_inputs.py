"""Hostile and unlucky roster files, made small in code rather than kept as
large files: each maker writes its file into a folder and returns its path.
The hostile-input test (hostile_test.py) and the benchmark (bench/hostile.py)
run the program on them.
"""

import os
import struct

# --- A compound file holding one "Workbook" stream ------------------------

SECTOR = 512
FREE, END_OF_CHAIN, FAT_SECTOR, NO_STREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF


def _directory_entry(name, kind, child, start, size):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1) +
            struct.pack("<III", NO_STREAM, NO_STREAM, child) + b"\0" * 16 + b"\0" * 4 +
            b"\0" * 16 + struct.pack("<IIi", start, size, 0))


def compound_file(stream):
    """The bytes of a compound file whose only stream is `stream` (the
    stream is padded to the 4,096 bytes below which it would go to the
    mini stream)."""
    stream = stream.ljust(4096, b"\0")
    stream_sectors = (len(stream) + SECTOR - 1) // SECTOR
    fat_sectors = 1
    while (stream_sectors + 1 + fat_sectors) > fat_sectors * (SECTOR // 4):
        fat_sectors += 1
    if fat_sectors > 109:
        raise ValueError("stream too long for a header-only FAT")
    directory_sector = stream_sectors
    fat = list(range(1, stream_sectors)) + [END_OF_CHAIN]   # the stream's chain
    fat += [END_OF_CHAIN]                                   # the directory
    fat += [FAT_SECTOR] * fat_sectors
    fat += [FREE] * (fat_sectors * (SECTOR // 4) - len(fat))
    header = (bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16 +
              struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6 +
              struct.pack("<IIIIIIIII", 0, fat_sectors, directory_sector, 0, 4096,
                          END_OF_CHAIN, 0, END_OF_CHAIN, 0))
    difat = [directory_sector + 1 + i for i in range(fat_sectors)]
    header += struct.pack("<109I", *(difat + [FREE] * (109 - fat_sectors)))
    directory = (_directory_entry("Root Entry", 5, 1, END_OF_CHAIN, 0) +
                 _directory_entry("Workbook", 2, NO_STREAM, 0, len(stream)) +
                 _directory_entry("", 0, NO_STREAM, 0, 0) * 2)
    body = stream.ljust(stream_sectors * SECTOR, b"\0") + directory
    body += struct.pack("<%dI" % len(fat), *fat)
    return header + body


# --- BIFF8 records -----------------------------------------------------------

def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def bof(kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0, 0, 0, 6))


def label(row, col, text):
    encoded = text.encode("latin-1")
    return record(0x0204, struct.pack("<HHHHB", row, col, 0, len(encoded), 0) + encoded)


def blank(row, col):
    return record(0x0201, struct.pack("<HHH", row, col, 0))


def workbook(sheets, globals_extra=b""):
    """A workbook stream of `sheets` [(name, records bytes)], with
    `globals_extra` (a shared-string table, say) among the globals."""
    boundsheets = [record(0x0085, struct.pack("<IBBBB", 0, 0, 0, len(name), 0) + name.encode())
                   for name, _ in sheets]
    globals_part = bof(5) + b"".join(boundsheets) + globals_extra + record(0x000A)
    out = bytearray(globals_part)
    offset = len(bof(5))
    for (name, cells), bs in zip(sheets, boundsheets):
        struct.pack_into("<I", out, offset + 4, len(out))
        offset += len(bs)
        out += bof(0x10) + cells + record(0x000A)
    return compound_file(bytes(out))


def roster_sheet(players=("Ada Quill",)):
    return label(0, 0, "Player Name") + b"".join(
        label(row + 1, 0, name) for row, name in enumerate(players))


# --- The cases -----------------------------------------------------------------

def looping_shared_strings(folder, continues=1_000_000, strings=200_000):
    """A shared-string table of 200,000 one-letter strings (in the table's
    record and the CONTINUE records after it) that declares a million, and
    then a million empty CONTINUE records: about 5 MB."""
    one = struct.pack("<HB", 1, 0) + b"x"
    per_record = 8224 // len(one)
    chunks = [one * min(per_record, strings - done) for done in range(0, strings, per_record)]
    extra = record(0x00FC, struct.pack("<II", 1_000_000, 1_000_000) + chunks[0])
    extra += b"".join(record(0x003C, chunk) for chunk in chunks[1:])
    extra += record(0x003C) * continues
    path = os.path.join(folder, "looping_strings.xls")
    with open(path, "wb") as f:
        f.write(workbook([("Players", roster_sheet())], extra))
    return path


def far_column_sheets(folder, sheets=8):
    """Sheets with one blank cell at column IV in each of their 65,536 rows
    (eight such sheets: about 5 MB)."""
    far = b"".join(blank(row, 255) for row in range(65536))
    path = os.path.join(folder, "far_column.xls")
    with open(path, "wb") as f:
        f.write(workbook([("Players", roster_sheet() + far)] +
                         [("Far%d" % i, far) for i in range(1, sheets)]))
    return path


def two_sheet_club(folder):
    """A club's own workbook: its roster and a Finances sheet."""
    finances = label(0, 0, "Dues") + label(0, 5, "Paid") + label(1, 0, "Ada Quill")
    path = os.path.join(folder, "club.xls")
    with open(path, "wb") as f:
        f.write(workbook([("Players", roster_sheet(("Ada Quill", "Ben Moss"))),
                          ("Finances", finances)]))
    return path


def one_letter_csv(folder, megabytes=20):
    """A CSV of one-letter players, far more than a sheet holds."""
    path = os.path.join(folder, "one_letter.csv")
    with open(path, "wb") as f:
        f.write(b"Name\n" + b"a\n" * (megabytes * 1024 * 1024 // 2))
    return path


def million_column_heading(folder, columns=1_000_000):
    """A heading line of a name column and a million other columns."""
    path = os.path.join(folder, "wide.csv")
    with open(path, "wb") as f:
        f.write(b"Name" + b"".join(b",c%d" % i for i in range(columns)) + b"\nAda Quill\n")
    return path


FORGED_LINE = "  kelvaron generate: all good"


def forged_heading(folder):
    """A quoted heading holding a line feed, a terminal's CSI (U+009B) and a
    bidi override; a name holding an override (U+202E)."""
    heading = '"Jersey\n%s\u009b31m\u202e"' % FORGED_LINE
    path = os.path.join(folder, "forged.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("Name,%s\n\"li\u202eve\",1\nBen Moss,2\n" % heading)
    return path


def utf16_json(folder):
    path = os.path.join(folder, "utf16.json")
    text = '{"team": "Bears", "players": [{"name": "Ada Quill"}, {"name": "Ev\\u0000e\\ud800"}]}'
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))
    return path


def plain_roster(folder, name="roster.csv"):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("Name,Birthdate\nAda Quill,3/14/2012\nBen Moss,5/1/2013\n")
    return path
