#!/usr/bin/env python3
"""Writes the cars' models as glTF 2.0 binary files (.glb) under content/resources/Cars.

    python3 tools/cars/make_car_models.py [content/resources]

One open-wheel car, built from smooth meshes: a lofted monocoque running into the nose cone,
sidepods, the engine cover with its airbox, front and rear wings with end plates, the halo,
wishbones, mirrors, the driver's shoulders, helmet and steering wheel. Four shapes share it:
the three player cars (Sprint, Falcon, Apex: nose, wings and sidepods differ) and the
opponents' car. Every car file carries its livery as an embedded picture: the team's colours
and pattern, its logo and the car's number. The tyres (with sidewalls) and rims are a file of
their own, shared by every car, so the wheels turn and steer with the templates' wheel objects.
The player's liveries for each sponsor are plain pictures beside the models, laid out like the
embedded ones, so the game can paint the signed sponsor's colours on the player's car.

The car's axes are +x right, +y up, +z forward, metres, as in make_cars.py. glTF's axes are
right-handed (+x is the model's left), so x is mirrored on writing. The output is
deterministic: the same files byte for byte on every run.
"""
import json
import math
import os
import struct
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import make_cars  # noqa: E402  (wheel places, teams)

WHEEL_RADIUS = make_cars.WHEEL_RADIUS

# The liveries of the nine teams in the standings, one design each: (team name, main colour,
# accent colour, pattern, logo shape, logo letters). Team K drives racers 2K-1 and 2K; team 9 is
# the player's own until a sponsor is signed.
LIVERIES = [
    ("Crimson Racing", (200, 15, 20), (255, 255, 255), "sash", "disc", "CR"),
    ("Silver Arrow GP", (184, 189, 199), (0, 158, 153), "arrows", "diamond", "SA"),
    ("Navy Motorsport", (13, 26, 102), (242, 204, 26), "pinstripes", "shield", "NM"),
    ("Papaya Works", (255, 128, 13), (26, 77, 179), "split", "disc", "PW"),
    ("Racing Green", (5, 92, 51), (217, 217, 204), "centre", "shield", "RG"),
    ("Sky Speed", (77, 158, 242), (255, 255, 255), "fade", "diamond", "SS"),
    ("Violet Dynamics", (102, 31, 153), (242, 191, 217), "wave", "disc", "VD"),
    ("Graphite F1", (41, 41, 46), (242, 51, 51), "zigzag", "diamond", "GF"),
    ("Paddock Team", (250, 214, 26), (20, 20, 26), "checks", "shield", "PT"),
]
# The four sponsors the player can sign (colours as on the sponsor screen), each with a livery.
SPONSORS = [
    ("Sponsor1", (20, 90, 200), (255, 255, 255), "sash", "disc", "S1"),
    ("Sponsor2", (220, 30, 30), (255, 220, 0), "zigzag", "diamond", "S2"),
    ("Sponsor3", (20, 20, 20), (0, 200, 120), "pinstripes", "shield", "S3"),
    ("Sponsor4", (255, 140, 0), (40, 40, 40), "split", "disc", "S4"),
]
PLAYER_NUMBER = 18  # the standings' racer 18

# The shapes. Lengths along z, heights and widths in metres; the cars differ where a player sees
# it: the nose (height at the tip, how far it droops), the front wing's elements, the sidepods'
# size and undercut and the rear wing.
SHAPES = {
    "Sprint": {"noseTip": 0.02, "noseWidth": 0.20, "noseDroop": 0.00, "frontElements": 1,
               "podWidth": 0.34, "podHeight": 0.36, "podUndercut": 0.02, "podLength": 1.55,
               "rearSpan": 1.00, "rearHeight": 0.70, "rearElements": 1, "airbox": 0.30},
    "Falcon": {"noseTip": -0.05, "noseWidth": 0.16, "noseDroop": 0.08, "frontElements": 2,
               "podWidth": 0.30, "podHeight": 0.32, "podUndercut": 0.08, "podLength": 1.45,
               "rearSpan": 0.96, "rearHeight": 0.66, "rearElements": 2, "airbox": 0.26},
    "Apex": {"noseTip": -0.12, "noseWidth": 0.11, "noseDroop": 0.14, "frontElements": 3,
             "podWidth": 0.26, "podHeight": 0.28, "podUndercut": 0.12, "podLength": 1.35,
             "rearSpan": 1.04, "rearHeight": 0.60, "rearElements": 2, "airbox": 0.22},
    "Opponent": {"noseTip": -0.06, "noseWidth": 0.15, "noseDroop": 0.06, "frontElements": 2,
                 "podWidth": 0.30, "podHeight": 0.33, "podUndercut": 0.06, "podLength": 1.45,
                 "rearSpan": 1.00, "rearHeight": 0.66, "rearElements": 2, "airbox": 0.26},
}

# Where the template objects that take a model node sit (make_cars.py places them there too).
DRIVER_AT = (0.0, 0.30, -0.15)
HELMET_AT = (0.0, 0.52, -0.05)
STEERING_AT = (0.0, 0.36, 0.35)

LIVERY_W, LIVERY_H = 128, 512  # u runs round the body, v along it (front at the top)
RING = 20                       # points round each lofted section


# ---------------------------------------------------------------------------------------------
# Pictures


def png(width, height, pixel):
    """A PNG of pixel(x, y) -> (r, g, b), rows top first."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# A 5x7 font for the numbers and the logos' letters.
FONT = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
}


def text_mask(text, cell):
    """Which pixels of a text block are ink: (width, height, set of (x, y))."""
    ink = set()
    for k, ch in enumerate(text):
        rows = FONT[ch]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for dy in range(cell):
                        for dx in range(cell):
                            ink.add(((k * 6 + gx) * cell + dx, gy * cell + dy))
    return (len(text) * 6 - 1) * cell, 7 * cell, ink


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def livery_picture(main, accent, pattern, logo, letters, number):
    """The body's picture. x is u (0 the right side, 0.25 the top, 0.5 the left, 0.75 the
    bottom), y is v from the nose (top row) to the gearbox (bottom row)."""
    W, H = LIVERY_W, LIVERY_H
    white, black = (245, 245, 245), (18, 18, 20)
    num = str(number)
    nw, nh, nink = text_mask(num, 3)
    lw, lh, link = text_mask(letters, 2)
    # The number on both flanks of the tub ahead of the cockpit, in a white roundel, clear of
    # the sidepods (they start at v 0.50, so they show none of it: two roundels side by side
    # read as one garbled number); read upright from outside (the left flank's u runs
    # downwards, so it is drawn turned half round).
    num_v = int(H * 0.44)

    def base(x, y):
        u, v = x / W, y / H
        top = max(0.0, 1.0 - min(abs(u - 0.25), 1 - abs(u - 0.25)) * 4)  # 1 on the spine, 0 on the flanks
        c = main
        if pattern == "sash":
            if abs(((u * 4 + v * 3) % 2.0) - 1.0) < 0.18:
                c = accent
        elif pattern == "arrows":
            if abs((v * 10 + abs(u - 0.25) * 6) % 2.0 - 1.0) < 0.25 and top > 0.3:
                c = accent
        elif pattern == "pinstripes":
            if abs(u - 0.25) < 0.012 or abs(abs(u - 0.25) - 0.06) < 0.006:
                c = accent
        elif pattern == "split":
            if v < 0.28 or u > 0.62:
                c = accent
        elif pattern == "centre":
            if abs(u - 0.25) < 0.05:
                c = accent
        elif pattern == "fade":
            c = mix(main, accent, max(0.0, min(1.0, (v - 0.35) * 2.0)) * top)
        elif pattern == "wave":
            if abs((u - 0.25) - 0.06 * math.sin(v * 18)) < 0.03:
                c = accent
        elif pattern == "zigzag":
            if abs(abs(((v * 12) % 2.0) - 1.0) * 0.12 + 0.08 - abs(u - 0.25)) < 0.02:
                c = accent
        elif pattern == "checks":
            if v > 0.78 and (int(u * 32) + int(v * 64)) % 2 == 0:
                c = accent
        if u > 0.66 and u < 0.84:
            c = black  # the floor
        return c

    def logo_at(x, y, cx, cy, sx, sy):
        dx, dy = (x - cx) / (lh * 1.2), (y - cy) / (lw * 0.8)
        if logo == "disc":
            inside = dx * dx + dy * dy <= 1
        elif logo == "diamond":
            inside = abs(dx) + abs(dy) <= 1
        else:
            inside = abs(dx) <= 0.8 and dy <= 0.6 and abs(dx) <= 0.8 * (1 - max(dy, 0) * 0.9)
            inside = inside and dy >= -1
        if not inside:
            return None
        # (sx, sy): which way the letters' rows and columns run along v and u.
        gx, gy = int(sx * (y - cy) + lw / 2), int(sy * (x - cx) + lh / 2)
        return accent if (gx, gy) in link else mix(main, white, 0.75)

    def pixel(x, y):
        # The number: roundels on each flank, letters along the car.
        for cx, flip in ((0.0, False), (W * 0.5, True)):
            dx = x - cx
            if dx > W / 2:
                dx -= W
            r = None
            gy_off = y - num_v
            if abs(dx) <= nh * 0.9 and abs(gy_off) <= nw * 0.75:
                ex, ey = gy_off / (nw * 0.75), dx / (nh * 0.9)
                if ex * ex + ey * ey <= 1:
                    gx = int(gy_off + nw / 2)
                    gy = int(nh / 2 - dx)
                    # Seen from outside, the right flank's v runs leftwards and the left
                    # flank's u runs downwards.
                    if flip:
                        gy = nh - 1 - gy
                    else:
                        gx = nw - 1 - gx
                    r = black if (gx, gy) in nink else white
            if r:
                return r
        # The logo on the spine ahead of the cockpit (upright from the car's left) and on the
        # engine cover's flanks, each upright from its own side: seen from the right, v runs
        # leftwards and u upwards; seen from the left, v runs rightwards and u downwards.
        for cx, cy, sx, sy in ((W * 0.25, H * 0.30, 1, 1), (W * 0.06, H * 0.75, -1, -1),
                               (W * 0.44, H * 0.75, 1, 1)):
            c = logo_at(x, y, cx, cy, sx, sy)
            if c:
                return c
        return base(x, y)

    return png(W, H, pixel)


def plain_picture(size, pixel):
    return png(size, size, pixel)


def tyre_picture():
    """The tyre: black rubber, the sidewall's ring of lettering as grey dashes."""
    def pixel(x, y):
        v = y / 64.0
        if 0.15 < v < 0.22 and (x // 6) % 3 != 0:
            return (120, 120, 124)
        if 0.30 < v < 0.33:
            return (200, 160, 20)  # the compound's stripe
        return (22, 22, 24)
    return png(64, 64, pixel)


# ---------------------------------------------------------------------------------------------
# Geometry: each part is (vertices, normals, uvs, triangles) in the car's axes


class Part:
    def __init__(self):
        self.v, self.n, self.t, self.i = [], [], [], []

    def add(self, other):
        base = len(self.v)
        self.v += other.v
        self.n += other.n
        self.t += other.t
        self.i += [(a + base, b + base, c + base) for a, b, c in other.i]
        return self


def norm(a):
    l = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return (a[0] / l, a[1] / l, a[2] / l) if l > 1e-9 else (0.0, 1.0, 0.0)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def grid(points, centres, u_range=(0.0, 1.0), v_range=(0.0, 1.0), wrap=True, caps=True):
    """A surface through rows of points (a row per section, a column per point round it), with
    smooth normals pointing away from each row's centre; caps close the first and last rows."""
    p = Part()
    rows, cols = len(points), len(points[0])
    ncols = cols + 1 if wrap else cols
    for r in range(rows):
        for c in range(ncols):
            cc = c % cols
            a = points[r][cc]
            # Along the row and along the surface, by neighbours.
            prev_c, next_c = points[r][(cc - 1) % cols], points[r][(cc + 1) % cols]
            if not wrap:
                prev_c, next_c = points[r][max(cc - 1, 0)], points[r][min(cc + 1, cols - 1)]
            prev_r, next_r = points[max(r - 1, 0)][cc], points[min(r + 1, rows - 1)][cc]
            n = norm(cross(sub(next_c, prev_c), sub(next_r, prev_r)))
            if dot(n, sub(a, centres[r])) < 0:
                n = (-n[0], -n[1], -n[2])
            p.v.append(a)
            p.n.append(n)
            u = u_range[0] + (u_range[1] - u_range[0]) * c / cols
            v = v_range[0] + (v_range[1] - v_range[0]) * (r / (rows - 1) if rows > 1 else 0)
            p.t.append((u, v))
    for r in range(rows - 1):
        for c in range(ncols - 1):
            a, b = r * ncols + c, r * ncols + c + 1
            d, e = (r + 1) * ncols + c, (r + 1) * ncols + c + 1
            p.i += [(a, b, e), (a, e, d)]
    if caps:
        for r, sign in ((0, -1), (rows - 1, 1)):
            ring = points[r]
            centre = centres[r]
            axis = norm(sub(centres[min(r + 1, rows - 1)], centres[max(r - 1, 0)]))
            axis = tuple(sign * k for k in axis)
            base = len(p.v)
            p.v.append(centre)
            p.n.append(axis)
            p.t.append((0.8, v_range[0] if r == 0 else v_range[1]))
            for q in ring:
                p.v.append(q)
                p.n.append(axis)
                p.t.append((0.8, v_range[0] if r == 0 else v_range[1]))
            for c in range(cols if wrap else cols - 1):
                p.i.append((base, base + 1 + c, base + 1 + (c + 1) % cols))
    return p


def section(cx, cy, z, w, h, power=2.6, bottom_flat=0.0, n=RING):
    """A rounded-rectangle ring (a superellipse) of half width w and half height h; the first
    point is on the right flank, going up over the top."""
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        c, s = math.cos(a), math.sin(a)
        x = w * math.copysign(abs(c) ** (2 / power), c)
        y = h * math.copysign(abs(s) ** (2 / power), s)
        if s < 0:
            y *= 1 - bottom_flat
        pts.append((cx + x, cy + y, z))
    return pts


def loft(stations, u_range=(0.0, 1.0), v_range=(0.0, 1.0), power=2.6, caps=True):
    """stations: (z, centre x, centre y, half width, half height) from the front back."""
    rows = [section(cx, cy, z, w, h, power) for z, cx, cy, w, h in stations]
    centres = [(cx, cy, z) for z, cx, cy, w, h in stations]
    return grid(rows, centres, u_range, v_range, caps=caps)


def mirrored_loft(stations, v_range=(0.0, 1.0), power=2.6, caps=True):
    """The loft copied to the car's other side, its texture laid out as the left flank of a
    centred loft: outer flank at u = 0.5 and the top at 0.25, so pictures read upright from
    outside. A plain mirror would keep the right flank's u there and show them mirrored."""
    rows, centres = [], []
    for z, cx, cy, w, h in stations:
        ring = section(cx, cy, z, w, h, power)
        n = len(ring)
        rows.append([(-x, y, zz) for x, y, zz in (ring[(n // 2 - c) % n] for c in range(n))])
        centres.append((-cx, cy, z))
    return grid(rows, centres, v_range=v_range, caps=caps)


def tube(path, radius, sides=8):
    """A round tube along a path of points."""
    rows, centres = [], []
    for k, p in enumerate(path):
        a = path[max(k - 1, 0)]
        b = path[min(k + 1, len(path) - 1)]
        t = norm(sub(b, a))
        up = (0.0, 1.0, 0.0) if abs(t[1]) < 0.9 else (1.0, 0.0, 0.0)
        s1 = norm(cross(t, up))
        s2 = norm(cross(s1, t))
        ring = []
        for j in range(sides):
            ang = 2 * math.pi * j / sides
            ring.append(tuple(p[i] + radius * (math.cos(ang) * s1[i] + math.sin(ang) * s2[i]) for i in range(3)))
        rows.append(ring)
        centres.append(p)
    return grid(rows, centres, caps=True)


def box(centre, size):
    """A box with flat faces."""
    p = Part()
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    for axis in range(3):
        for sign in (-1, 1):
            n = [0.0, 0.0, 0.0]
            n[axis] = float(sign)
            u_ax, v_ax = [a for a in range(3) if a != axis]
            base = len(p.v)
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                q = [0.0, 0.0, 0.0]
                q[axis] = sign
                q[u_ax] = du
                q[v_ax] = dv
                p.v.append((cx + q[0] * hx, cy + q[1] * hy, cz + q[2] * hz))
                p.n.append(tuple(n))
                p.t.append(((du + 1) / 2, (dv + 1) / 2))
            p.i += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return p


def wing(span, chord, thickness, z, y, pitch=0.0):
    """A wing element: an airfoil section extruded across the span."""
    prof = []
    n = 10
    for k in range(n):
        a = 2 * math.pi * k / n
        # A cambered teardrop: thick at a third of the chord.
        xc = 0.5 * (1 + math.cos(a))
        t = thickness * (1.0 if math.sin(a) > 0 else 0.6) * math.sin(a) * (1.2 - xc * 0.6)
        zz, yy = chord * (0.35 - xc), t
        ca, sa = math.cos(pitch), math.sin(pitch)
        prof.append((zz * ca - yy * sa, zz * sa + yy * ca))
    rows, centres = [], []
    for x in (-span / 2, span / 2):
        rows.append([(x, y + yy, z + zz) for zz, yy in prof])
        centres.append((x, y, z))
    return grid(rows, centres, wrap=True, caps=True)


def sphere(centre, r, squash=(1.0, 1.0, 1.0), rings=9, sides=14):
    rows, centres = [], []
    for k in range(1, rings):
        a = math.pi * k / rings
        y = -math.cos(a)
        rad = math.sin(a)
        rows.append([(centre[0] + r * squash[0] * rad * math.cos(2 * math.pi * j / sides),
                      centre[1] + r * squash[1] * y,
                      centre[2] + r * squash[2] * rad * math.sin(2 * math.pi * j / sides)) for j in range(sides)])
        centres.append(centre)
    p = grid(rows, centres, caps=False)
    # Smooth normals straight from the centre, and closing points at the poles.
    p.n = [norm(sub(v, centre)) for v in p.v]
    for pole, row in ((-1, 0), (1, len(rows) - 1)):
        base = len(p.v)
        p.v.append((centre[0], centre[1] + pole * r * squash[1], centre[2]))
        p.n.append((0.0, float(pole), 0.0))
        p.t.append((0.5, 0.0 if pole < 0 else 1.0))
        first = row * (sides + 1)
        for j in range(sides):
            p.i.append((base, first + j, first + j + 1))
    return p


# ---------------------------------------------------------------------------------------------
# The car


def monocoque(s):
    """The tub from the gearbox to the nose tip, in one loft: it is what the livery covers."""
    tip_y = s["noseTip"]
    nw = s["noseWidth"]
    droop = s["noseDroop"]
    stations = [
        # z, centre x, centre y, half width, half height
        (2.62, 0, tip_y - droop, nw * 0.30, 0.05),
        (2.50, 0, tip_y - droop * 0.8 + 0.02, nw * 0.55, 0.07),
        (2.20, 0, tip_y - droop * 0.3 + 0.06, nw * 0.85, 0.10),
        (1.80, 0, 0.10, nw + 0.04, 0.13),
        (1.40, 0, 0.14, 0.24, 0.16),
        (1.00, 0, 0.16, 0.30, 0.19),
        (0.60, 0, 0.15, 0.35, 0.21),
        (0.20, 0, 0.12, 0.38, 0.22),
        (-0.30, 0, 0.10, 0.38, 0.22),
        (-0.90, 0, 0.08, 0.32, 0.20),
        (-1.50, 0, 0.06, 0.22, 0.16),
        (-2.05, 0, 0.06, 0.12, 0.10),
        (-2.25, 0, 0.08, 0.07, 0.07),
    ]
    return loft(stations, v_range=(0.0, 1.0))


def engine_cover(s):
    """The engine cover rising to the airbox over the driver's head, down to the gearbox."""
    a = s["airbox"]
    stations = [
        (-0.32, 0, 0.30 + a * 0.7, 0.10, a * 0.55),
        (-0.55, 0, 0.30 + a * 0.65, 0.14, a * 0.65),
        (-0.95, 0, 0.28 + a * 0.35, 0.16, a * 0.55),
        (-1.40, 0, 0.22 + a * 0.10, 0.12, 0.16),
        (-1.85, 0, 0.16, 0.07, 0.10),
        (-2.10, 0, 0.12, 0.04, 0.05),
    ]
    return loft(stations, u_range=(0.0, 1.0), v_range=(0.72, 0.98))


def airbox_intake(s):
    a = s["airbox"]
    return box((0.0, 0.30 + a * 0.75, -0.30), (0.12, a * 0.55, 0.03))


def sidepods(s):
    w, h, under, length = s["podWidth"], s["podHeight"], s["podUndercut"], s["podLength"]
    front = 0.55
    stations = []
    for k in range(8):
        t = k / 7.0
        z = front - t * length
        # Square-ish intake at the front, tapering in a coke-bottle shape to the rear.
        width = w * (0.55 + 0.45 * math.sin(math.pi * min(1.0, t * 1.6 + 0.15))) * (1 - 0.55 * t * t)
        height = h * (1.0 - 0.55 * t) / 2
        cx = 0.28 + width * 0.6
        cy = 0.0 + height - h / 2 + under * (1 - t) + 0.02
        stations.append((z, cx, cy, max(width, 0.03), max(height, 0.04)))
    right = loft(stations, v_range=(0.50, 0.80), power=3.2)
    return right.add(mirrored_loft(stations, v_range=(0.50, 0.80), power=3.2))


def front_wing(s, accent):
    p = Part()
    span = 1.74
    for k in range(s["frontElements"]):
        chord = 0.26 - 0.05 * k
        z = 2.52 - 0.17 * k
        y = -0.19 + 0.045 * k
        p.add(wing(span, chord, 0.018, z, y, pitch=-0.08 - 0.18 * k))
    plates = Part()
    for side in (-1, 1):
        plates.add(box((side * 0.88, -0.12, 2.40), (0.02, 0.18, 0.46)))
    # The pylons that hang the wing off the nose.
    pylons = Part()
    for side in (-1, 1):
        pylons.add(box((side * 0.06, -0.10 + s["noseTip"] * 0.3, 2.35), (0.015, 0.14, 0.18)))
    return p, plates, pylons


def rear_wing(s):
    p = Part()
    span, top = s["rearSpan"], s["rearHeight"]
    for k in range(s["rearElements"]):
        p.add(wing(span, 0.30 - 0.12 * k, 0.025, -2.05 + 0.10 * k, top - 0.02 + 0.07 * k,
                   pitch=-0.25 - 0.35 * k))
    plates = Part()
    for side in (-1, 1):
        plates.add(box((side * (span / 2 + 0.01), top - 0.12, -2.05), (0.02, 0.42, 0.50)))
    # The beam wing below and the central pylon.
    plates.add(wing(span * 0.8, 0.16, 0.015, -2.10, 0.22, pitch=-0.2))
    plates.add(box((0.0, (top + 0.12) / 2, -2.12), (0.03, top - 0.12, 0.12)))
    return p, plates


def halo():
    # From the centre pillar ahead of the driver, up and round the cockpit, to both sides.
    loop = []
    for k in range(-6, 7):
        a = math.pi / 2 * k / 6
        loop.append((0.27 * math.sin(a), 0.60 - 0.02 * abs(math.sin(a)), 0.36 - 0.38 * (1 - math.cos(a))))
    left = [loop[0], (-0.30, 0.50, -0.14), (-0.30, 0.30, -0.18)]
    right = [loop[-1], (0.30, 0.50, -0.14), (0.30, 0.30, -0.18)]
    p = tube([(0.0, 0.28, 0.66), (0.0, 0.46, 0.52), loop[6]], 0.025)
    p.add(tube(loop, 0.028, 10))
    p.add(tube(left, 0.025))
    p.add(tube(right, 0.025))
    return p


def wishbones():
    p = Part()
    for z, inner_x in ((make_cars.FRONT_Z, 0.22), (make_cars.REAR_Z, 0.18)):
        for side in (-1, 1):
            hub = (side * (make_cars.WHEEL_X - 0.14), 0.05, z)
            for y, dy in ((0.16, 0.08), (-0.04, -0.06)):
                for dz in (-0.16, 0.16):
                    a = (side * inner_x, y, z + dz)
                    b = (hub[0], hub[1] + dy, hub[2])
                    p.add(tube([a, b], 0.012, 6))
            # The track rod and the pushrod.
            p.add(tube([(side * inner_x, 0.10, z - 0.02), (hub[0], 0.04, z - 0.02)], 0.010, 6))
    return p


def mirrors():
    housing = Part()
    glass = Part()
    for side in (-1, 1):
        housing.add(sphere((side * 0.46, 0.44, 0.48), 0.07, (1.0, 0.45, 0.55), 6, 10))
        housing.add(tube([(side * 0.30, 0.32, 0.52), (side * 0.42, 0.42, 0.49)], 0.010, 6))
        # The mirror's face looks backwards.
        g = Part()
        base = 0
        x0, y0, z0 = side * 0.46, 0.44, 0.445
        g.v = [(x0 - 0.06, y0 - 0.028, z0), (x0 + 0.06, y0 - 0.028, z0), (x0 + 0.06, y0 + 0.028, z0),
               (x0 - 0.06, y0 + 0.028, z0)]
        g.n = [(0.0, 0.0, -1.0)] * 4
        g.t = [(0, 0), (1, 0), (1, 1), (0, 1)]
        g.i = [(base, base + 1, base + 2), (base, base + 2, base + 3)]
        glass.add(g)
    return housing, glass


def driver():
    """Shoulders and arms in the cockpit, around the driver's object."""
    p = sphere((0.0, -0.02, 0.0), 0.22, (1.0, 0.45, 0.75), 7, 12)
    for side in (-1, 1):
        p.add(tube([(side * 0.17, 0.0, 0.05), (side * 0.16, 0.04, 0.30), (side * 0.11, 0.06, 0.46)], 0.045, 6))
    return p


def helmet():
    shell = sphere((0.0, 0.0, 0.0), 0.135, (1.0, 1.0, 1.12), 10, 16)
    visor = Part()
    # A dark band across the front, just proud of the shell.
    rows, centres = [], []
    for y in (-0.01, 0.045):
        ring = []
        for k in range(9):
            a = math.radians(-60 + 15 * k)
            r = 0.138 * math.sqrt(max(0.0, 1 - (y / 0.14) ** 2))
            ring.append((r * math.sin(a), y, r * math.cos(a) * 1.12))
        rows.append(ring)
        centres.append((0.0, y, 0.0))
    visor = grid(rows, centres, wrap=False, caps=False)
    visor.n = [norm((v[0], 0.0, v[2])) for v in visor.v]
    return shell, visor


def steering_wheel():
    ring = []
    for k in range(13):
        a = math.pi * (-0.1 + 1.2 * k / 12)
        ring.append((0.13 * math.cos(a), 0.07 * math.sin(a) - 0.01, 0.0))
    p = tube(ring, 0.018, 6)
    p.add(box((0.0, -0.01, 0.0), (0.16, 0.07, 0.03)))
    return p


def tyre(width):
    """A tyre round the x axis, its profile rounded at the shoulders into the sidewalls."""
    prof = []  # (x, radius) round the section, outside first
    r_out, r_in = WHEEL_RADIUS, WHEEL_RADIUS * 0.62
    hw = width / 2
    for k in range(13):
        a = math.pi * k / 12
        prof.append((-hw * math.cos(a) * 0.96, r_in + (r_out - r_in) * (0.5 + 0.5 * math.sin(a)) ** 0.35))
    prof = [(-hw * 0.92, r_in)] + prof + [(hw * 0.92, r_in)]
    sides = 28
    rows, centres = [], []
    for j in range(sides):
        a = 2 * math.pi * j / sides
        rows.append([(x, r * math.sin(a), r * math.cos(a)) for x, r in prof])
        centres.append((0.0, 0.0, 0.0))
    # Columns run round the profile and rows round the wheel; normals from the profile.
    p = Part()
    cols = len(prof)
    for j in range(sides + 1):
        a = 2 * math.pi * j / sides
        for c, (x, r) in enumerate(prof):
            p.v.append((x, r * math.sin(a), r * math.cos(a)))
            x0, r0 = prof[max(c - 1, 0)]
            x1, r1 = prof[min(c + 1, cols - 1)]
            dx, dr = x1 - x0, r1 - r0
            nx, nr = -dr, dx  # the profile's outward normal in (x, radius)
            l = math.hypot(nx, nr) or 1.0
            if nr / l < 0 and abs(x) < hw * 0.5:
                nx, nr = -nx, -nr
            p.n.append(norm((nx / l, nr / l * math.sin(a), nr / l * math.cos(a))))
            p.t.append((j / sides, c / (cols - 1)))
    for j in range(sides):
        for c in range(cols - 1):
            a0, b0 = j * cols + c, j * cols + c + 1
            a1, b1 = (j + 1) * cols + c, (j + 1) * cols + c + 1
            p.i += [(a0, b0, b1), (a0, b1, a1)]
    return p


def rim(width):
    """The rim: a dished disc with five spokes and the hub nut, both faces."""
    p = Part()
    r = WHEEL_RADIUS * 0.62
    hw = width / 2 * 0.9
    barrel = []
    for x in (-hw, hw):
        barrel.append([(x, r * math.sin(2 * math.pi * j / 20), r * math.cos(2 * math.pi * j / 20)) for j in range(20)])
    p.add(grid(barrel, [(-hw, 0, 0), (hw, 0, 0)], caps=False))
    for side in (-1, 1):
        x = side * hw * 0.55
        for k in range(5):
            a = 2 * math.pi * k / 5
            mid = (x, r * 0.5 * math.sin(a), r * 0.5 * math.cos(a))
            spoke = box(mid, (0.03, 0.05, r * 0.95))
            # Turn the spoke to its angle round x.
            ca, sa = math.cos(a), math.sin(a)
            spoke.v = [(vx, (vy - mid[1]) * ca + (vz - mid[2]) * sa + mid[1],
                        -(vy - mid[1]) * sa + (vz - mid[2]) * ca + mid[2]) for vx, vy, vz in spoke.v]
            spoke.n = [(nx, ny * ca + nz * sa, -ny * sa + nz * ca) for nx, ny, nz in spoke.n]
            p.add(spoke)
        p.add(tube([(x - 0.03 * side, 0, 0), (x + 0.03 * side, 0, 0)], 0.06, 10))
    return p


# ---------------------------------------------------------------------------------------------
# glTF writing


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "Paddock make_car_models.py"},
                    "buffers": [], "bufferViews": [], "accessors": [], "meshes": [],
                    "materials": [], "nodes": [], "scenes": [{"nodes": []}], "scene": 0}
        self.images = []

    def view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        v = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(v)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, comps):
        flat = [round(c, 5) + 0.0 for v in values for c in v] if comps > 1 else list(values)
        if kind == "f":
            data = struct.pack("<%df" % len(flat), *flat)
            ct = 5126
        elif kind == "H":
            data = struct.pack("<%dH" % len(flat), *flat)
            ct = 5123
        else:
            data = struct.pack("<%dI" % len(flat), *flat)
            ct = 5125
        a = {"bufferView": self.view(data, 34963 if kind != "f" else 34962), "componentType": ct,
             "count": len(values), "type": {1: "SCALAR", 2: "VEC2", 3: "VEC3"}[comps]}
        if kind == "f" and comps == 3:
            a["min"] = [min(struct.unpack("<f", struct.pack("<f", round(v[i], 5)))[0] for v in values) for i in range(3)]
            a["max"] = [max(struct.unpack("<f", struct.pack("<f", round(v[i], 5)))[0] for v in values) for i in range(3)]
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1

    def image(self, name, data):
        self.doc.setdefault("images", []).append(
            {"name": name, "bufferView": self.view(data), "mimeType": "image/png"})
        self.doc.setdefault("textures", []).append({"source": len(self.doc["images"]) - 1})
        return len(self.doc["textures"]) - 1

    def material(self, name, color, metallic, roughness, texture=None, emissive=None):
        m = {"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [round(c, 4) for c in color] + [1.0],
            "metallicFactor": metallic, "roughnessFactor": roughness}}
        if texture is not None:
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": texture}
        if emissive:
            m["emissiveFactor"] = list(emissive)
        self.doc["materials"].append(m)
        return len(self.doc["materials"]) - 1

    def mesh(self, name, primitives):
        """primitives: (Part, material index). The parts go into glTF's axes here."""
        prims = []
        for part, mat in primitives:
            verts = [(-x, y, z) for x, y, z in part.v]
            normals = [(-x, y, z) for x, y, z in part.n]
            tris = []
            for a, b, c in part.i:
                # Counter-clockwise seen from outside, with the normals' side as outside.
                g = cross(sub(verts[b], verts[a]), sub(verts[c], verts[a]))
                n = tuple(normals[a][k] + normals[b][k] + normals[c][k] for k in range(3))
                tris += [a, b, c] if dot(g, n) >= 0 else [a, c, b]
            prims.append({
                "attributes": {"POSITION": self.accessor(verts, "f", 3),
                               "NORMAL": self.accessor(normals, "f", 3),
                               "TEXCOORD_0": self.accessor(part.t, "f", 2)},
                "indices": self.accessor(tris, "H" if len(verts) < 65536 else "I", 1),
                "material": mat, "mode": 4})
        self.doc["meshes"].append({"name": name, "primitives": prims})
        return len(self.doc["meshes"]) - 1

    def node(self, name, mesh=None, translation=None, children=None, root=True):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if translation:
            n["translation"] = [-translation[0], translation[1], translation[2]]
        if children:
            n["children"] = children
        self.doc["nodes"].append(n)
        index = len(self.doc["nodes"]) - 1
        if root:
            self.doc["scenes"][0]["nodes"].append(index)
        return index

    def bytes(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.doc, separators=(",", ":"), sort_keys=True).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) +
                text + struct.pack("<II", len(self.bin), 0x004E4942) + bytes(self.bin))


def car_file(shape_name, livery, number):
    s = SHAPES[shape_name]
    team, main, accent, pattern, logo, letters = livery
    g = Glb()
    tex = g.image("Livery", livery_picture(main, accent, pattern, logo, letters, number))
    body = g.material("Body", (1, 1, 1), 0.1, 0.35, tex)
    acc = tuple(c / 255 for c in accent)
    accent_m = g.material("Accent", acc, 0.1, 0.4)
    carbon = g.material("Carbon", (0.06, 0.06, 0.07), 0.2, 0.45)
    mirror = g.material("Mirror", (0.85, 0.88, 0.92), 1.0, 0.05)
    suit = g.material("Suit", tuple(c / 255 for c in main), 0.0, 0.8)
    helmet_m = g.material("Helmet", acc, 0.3, 0.15)
    visor_m = g.material("Visor", (0.05, 0.06, 0.08), 0.8, 0.05)

    fw, plates, pylons = front_wing(s, accent)
    rw, rplates = rear_wing(s)
    housing, glass = mirrors()
    kids = [
        g.node("Monocoque", g.mesh("Monocoque", [(monocoque(s), body)]), root=False),
        g.node("EngineCover", g.mesh("EngineCover", [(engine_cover(s), body),
                                                     (airbox_intake(s), carbon)]), root=False),
        g.node("Sidepods", g.mesh("Sidepods", [(sidepods(s), body)]), root=False),
        g.node("FrontWing", g.mesh("FrontWing", [(fw, accent_m), (plates.add(pylons), carbon)]), root=False),
        g.node("RearWing", g.mesh("RearWing", [(rw, accent_m), (rplates, carbon)]), root=False),
        g.node("Halo", g.mesh("Halo", [(halo(), carbon)]), root=False),
        g.node("Wishbones", g.mesh("Wishbones", [(wishbones(), carbon)]), root=False),
        # Carbon housings: in the livery material the small spheres took the whole picture,
        # number and pattern squeezed round them, and showed as blotches in the cockpit view.
        g.node("Mirrors", g.mesh("Mirrors", [(housing, carbon), (glass, mirror)]), root=False),
    ]
    g.node("Chassis", children=kids)
    g.node("Driver", g.mesh("Driver", [(driver(), suit)]), DRIVER_AT)
    shell, visor = helmet()
    g.node("Helmet", g.mesh("Helmet", [(shell, helmet_m), (visor, visor_m)]), HELMET_AT)
    g.node("SteeringWheel", g.mesh("SteeringWheel", [(steering_wheel(), carbon)]), STEERING_AT)
    return g.bytes()


def wheels_file():
    g = Glb()
    rubber_tex = g.image("Tyre", tyre_picture())
    rubber = g.material("Rubber", (1, 1, 1), 0.0, 0.85, rubber_tex)
    alloy = g.material("Rim", (0.62, 0.63, 0.66), 1.0, 0.3)
    for name, width in (("FrontWheel", 0.30), ("RearWheel", 0.38)):
        t = g.node("Tyre", g.mesh(name + "Tyre", [(tyre(width), rubber)]), root=False)
        r = g.node("Rim", g.mesh(name + "Rim", [(rim(width), alloy)]), root=False)
        g.node(name, children=[t, r])
    return g.bytes()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def opponent_number(n):
    return n  # racer n carries number n, as in the standings


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "resources")
    cars = os.path.join(out, "Cars")
    write(os.path.join(cars, "Wheels.glb"), wheels_file())
    for shape in ("Sprint", "Falcon", "Apex"):
        write(os.path.join(cars, shape + ".glb"), car_file(shape, LIVERIES[8], PLAYER_NUMBER))
    for n in range(1, 18):
        team = (n + 1) // 2
        write(os.path.join(cars, "Opponent%d.glb" % n),
              car_file("Opponent", LIVERIES[team - 1], opponent_number(n)))
    for k, sponsor in enumerate(SPONSORS, start=1):
        _, main_c, accent, pattern, logo, letters = sponsor
        write(os.path.join(cars, "Liveries", "Sponsor%d.png" % k),
              livery_picture(main_c, accent, pattern, logo, letters, PLAYER_NUMBER))


if __name__ == "__main__":
    main()
