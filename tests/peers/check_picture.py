#!/usr/bin/python3
"""Reads the sheet pictures `kelvaron generate` writes with a decoder we did
not take from any image library: the PNG with zlib and the PNG rules (chunk
CRCs, one zlib stream over the IDAT chunks, every row filter), the BMP by
its headers. Both pictures of the same roster must hold the same pixels,
also when the picture is tall enough to be drawn and compressed in many
pieces.

    check_picture.py KELVARON WORKDIR [PLAYERS...]
"""
import json
import os
import struct
import subprocess
import sys
import zlib


def png_pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: no PNG signature")
    pos, idat, width, height, seen = 8, [], None, None, []
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        (crc,) = struct.unpack(">I", data[pos + 8 + size:pos + 12 + size])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError(f"{path}: bad CRC in {kind!r}")
        seen.append(kind)
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 2, 0):
                raise ValueError(f"{path}: expected 8-bit RGB, not interlaced")
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + size
    if seen[0] != b"IHDR" or seen[-1] != b"IEND":
        raise ValueError(f"{path}: chunks out of order: {seen[:3]}...{seen[-2:]}")
    raw = zlib.decompress(b"".join(idat))  # checks the Adler-32 too
    stride = 3 * width
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: {len(raw)} bytes of rows for {width}x{height}")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, cur = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(3, stride):
                cur[i] = (cur[i] + cur[i - 3]) & 255
        elif kind == 2:
            cur = bytearray((a + b) & 255 for a, b in zip(cur, prev))
        elif kind in (3, 4):
            for i in range(stride):
                a = cur[i - 3] if i >= 3 else 0
                b, c = prev[i], prev[i - 3] if i >= 3 else 0
                if kind == 3:
                    cur[i] = (cur[i] + (a + b) // 2) & 255
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError(f"{path}: row {y} has filter {kind}")
        rows.append(bytes(cur))
        prev = cur
    return width, height, rows


def bmp_pixels(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: no BMP signature")
    (offset,) = struct.unpack("<I", data[10:14])
    width, height, _, bits = struct.unpack("<iiHH", data[18:30])
    if bits != 24 or height <= 0:
        raise ValueError(f"{path}: expected a bottom-up 24-bit BMP")
    stride = (3 * width + 3) & ~3
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        bgr = data[start:start + 3 * width]
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    return width, height, rows


def roster(players):
    return {
        "team": "Flying Bears",
        "season": "2026",
        "coach": {"name": "Rhea Calloway", "phone": "555 0101", "email": "coach@example.org"},
        "players": [{"name": f"Player {i + 1}", "birthdate": f"{1 + i % 12}/{1 + i % 28}/2010",
                     "phone": f"555 {1000 + i:04d}", "email": f"p{i + 1}@example.org",
                     "parent": f"Parent {i + 1}"} for i in range(players)],
    }


def main():
    kelvaron, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TEMP=work)
    failures = 0
    for players in [int(n) for n in sys.argv[3:]] or [27, 300]:
        source = os.path.join(work, f"roster{players}.json")
        with open(source, "w", encoding="utf-8") as out:
            json.dump(roster(players), out)
        png, bmp = (os.path.join(work, f"roster{players}.{ext}") for ext in ("png", "bmp"))
        for picture in (png, bmp):
            subprocess.run([kelvaron, "generate", "--roster", source, "--picture", picture],
                           env=env, check=True, stderr=subprocess.DEVNULL)
        w1, h1, from_png = png_pixels(png)
        w2, h2, from_bmp = bmp_pixels(bmp)
        if (w1, h1) != (w2, h2):
            print(f"FAIL: {players} players: PNG {w1}x{h1}, BMP {w2}x{h2}")
            failures += 1
            continue
        differing = [y for y in range(h1) if from_png[y] != from_bmp[y]]
        if differing:
            print(f"FAIL: {players} players: {len(differing)} rows differ, the first {differing[0]}")
            failures += 1
        else:
            print(f"{players} players: {w1}x{h1}, PNG and BMP hold the same pixels")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
