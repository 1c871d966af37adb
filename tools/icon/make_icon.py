#!/usr/bin/env python3
"""Draws the game's icon (a racing car seen from above, on a track-grey tile) at the sizes the
desktop wants, as PNGs under dist/icons/hicolor/<size>x<size>/apps/. The drawing is shapes with
signed distances, sampled 4x4 per pixel, so every size is drawn from the same picture and the
output is the same on every machine (plain float arithmetic, no fonts, no libraries).

    tools/icon/make_icon.py            write the PNGs
    tools/icon/make_icon.py --check    exit 1 when a committed PNG's pixels differ from the drawing
"""
import math
import os
import struct
import sys
import zlib

APP_ID = "net.paddockgame.Paddock"
SIZES = (16, 24, 32, 48, 64, 128, 256)
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "dist", "icons", "hicolor")
SAMPLES = 4


def rounded_box(x, y, cx, cy, hw, hh, r):
    """Signed distance to a rectangle with rounded corners (negative inside); units of the tile."""
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


# The picture on a tile from 0 to 1 both ways, y down; back to front, each shape a colour.
TILE = (0.16, 0.18, 0.22)
KERB_RED = (0.86, 0.12, 0.10)
KERB_WHITE = (0.95, 0.95, 0.95)
BODY = (0.90, 0.10, 0.08)
WING = (0.96, 0.96, 0.96)
TYRE = (0.06, 0.06, 0.07)
COCKPIT = (0.10, 0.12, 0.20)
HELMET = (1.00, 0.80, 0.10)


# Rounded boxes, front to back: centre, half sizes and corner radius.
SHAPES = (
    (0.50, 0.86, 0.24, 0.045, 0.015, WING),  # rear wing
    (0.50, 0.60, 0.16, 0.17, 0.07, BODY),    # body and side pods
    (0.50, 0.30, 0.055, 0.17, 0.05, BODY),   # nose
    (0.50, 0.14, 0.26, 0.035, 0.015, WING),  # front wing
    (0.74, 0.70, 0.08, 0.10, 0.03, TYRE),    # rear wheels, wider
    (0.26, 0.70, 0.08, 0.10, 0.03, TYRE),
    (0.73, 0.30, 0.065, 0.085, 0.03, TYRE),  # front wheels
    (0.27, 0.30, 0.065, 0.085, 0.03, TYRE),
)


def shade(x, y):
    """The colour and coverage (0 transparent) at a point of the tile."""
    if rounded_box(x, y, 0.5, 0.5, 0.5, 0.5, 0.18) > 0:
        return (0.0, 0.0, 0.0), 0.0
    colour = TILE
    # Kerbs down both sides of the tile, in red and white blocks.
    if x < 0.12 or x > 0.88:
        colour = KERB_RED if int(y * 6.0) % 2 == 0 else KERB_WHITE
    if not (0.18 <= x <= 0.82 and 0.10 <= y <= 0.91):
        return colour, 1.0  # outside the car
    # Front to back: the first shape the point is in is the one seen.
    if circle(x, y, 0.50, 0.50, 0.045) <= 0:
        return HELMET, 1.0
    if circle(x, y, 0.50, 0.50, 0.075) <= 0:
        return COCKPIT, 1.0
    for cx, cy, hw, hh, r, c in SHAPES:
        if rounded_box(x, y, cx, cy, hw, hh, r) <= 0:
            return c, 1.0
    return colour, 1.0


def draw(size):
    """Rows of RGBA bytes."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    (cr, cg, cb), cover = shade(x, y)
                    r += cr * cover
                    g += cg * cover
                    b += cb * cover
                    a += cover
            n = SAMPLES * SAMPLES
            if a > 0:
                # Colour un-premultiplied by the coverage, so the edges are not darkened.
                row += bytes((round(255 * r / a), round(255 * g / a), round(255 * b / a),
                              round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pixels_of(path):
    """The filtered scanlines of one of our own PNGs (filter 0 throughout), or None."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    pos, idat = 8, b""
    while pos + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    try:
        return zlib.decompress(idat)
    except zlib.error:
        return None


def path_for(size):
    return os.path.join(OUT, f"{size}x{size}", "apps", APP_ID + ".png")


def main(argv):
    check = "--check" in argv
    stale = []
    for size in SIZES:
        rows = draw(size)
        path = path_for(size)
        if check:
            if pixels_of(path) != b"".join(b"\0" + r for r in rows):
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png(size, rows))
    if stale:
        print("make_icon: not the drawing's pixels (run tools/icon/make_icon.py): " + " ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
