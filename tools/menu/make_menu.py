#!/usr/bin/env python3
"""Writes the menu scene, content/scenes/Menu.json, and its pictures and materials under
content/resources/Menu/: the fifteen screens and both dialogs on a 1280x720 canvas, the garage
with its turntable, display cars, driver and crew figures, and the career's authored amounts.

The nation options, flags, logos and racer names come from the race screen's generator, so a
profile's nation indexes the same flags in both scenes.

Deterministic: the same script gives the same files byte for byte. Run it from anywhere:
    python3 tools/menu/make_menu.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT_DIR = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT_DIR, "content")
OUT = os.path.join(CONTENT, "resources", "Menu")
sys.path.insert(0, os.path.join(ROOT_DIR, "tools", "ui"))
import make_race_screen as race  # noqa: E402  (shared nations, flags, logos and names)

png = race.png
MENU = "/Menu"
CANVAS = "/Canvas"
SOUND_MANAGER = "/SoundManager"

# The menu's sound service: the button click, the menu's music (tools/music/make_music.py) and
# the settings screen's music and effects sliders (set where the screen is built).
SOUND = {"type": "SoundManager", "backgroundMusic": "Audio/MenuMusic", "musicVolume": 0.6,
         "gameSounds": [{"soundName": "Button", "sound": "Audio/Button"}]}

# ---------------------------------------------------------------------------------------------
# The career's authored amounts ($).
#
# Every race pays 2,000 TV rights, 3,000 from the main sponsor and 3,000 from the partners, and
# costs 4,800 in staff and 2,000 in tires, travel and other costs: the fixed lines net +1,200
# on top of the prize (tools/ui/make_race_screen.py), less a repair bill of 0 to 1,200 (600 on
# average). So a win nets about 15,600, 5th 7,100, 9th 4,100 and the last place 900; no place
# loses money, even with the worst repair bill.

SIGNING_FEE = 8000       # just short of a tire set: the first race's prize buys it
SPONSOR_PER_RACE = 3000
STAFF = {"TechnicalDirectorCost": 2000, "CommercialManagerCost": 1000,
         "ChiefDesignerCost": 1200, "DoctorCost": 600}
PARTNERS = {"EngineCoverCost": 1000, "SidePodsCost": 800, "FrontWingCost": 600,
            "RearWingCost": 600}

# Parts in three steps each, and the cars. The order they are priced for, by a driver who
# finishes 9th every race (4,100 a race on average, starting from the 8,000 signing fee):
#   after race 1   tire set 1    (9,000)
#   after race 2   wing set 1    (7,000)
#   after race 6   engine set 1  (15,000)   mid-season
#   after race 13  the Falcon    (30,000)   early in the second season
#   then tire set 2 after race 18, wing set 2 after 21, engine set 2 after 29, the Apex
#   (60,000) later still; a driver who climbs the field with the new parts gets there sooner.
# A driver on the podium has the Falcon after race 6, one in 14th place after race 26
# (tests/career/EconomyTest.cpp keeps these in range; the season test buys in this order
# with the results the computer drives). Engine set 3 is shown but can not be bought yet.
PARTS = {
    "Tire": [9000, 18000, 30000],
    "Engine": [15000, 32000, 60000],
    "Wing": [7000, 14000, 24000],
}
# The bars start here; the tire and engine bonuses (up to 30 and 15) keep them under 100.
STAT_START = {"topSpeedStart": 55, "accelerationStart": 50, "handlingStart": 45,
              "breakingStart": 45}

# Display cars: shown name (also its bought key), player car template, price, livery.
CARS = [
    ("Sprint", "Sprint", 0, (0.95, 0.75, 0.1)),
    ("Falcon", "Falcon", 30000, (0.1, 0.45, 0.9)),
    ("Apex", "Apex", 60000, (0.85, 0.1, 0.12)),
]

SPONSOR_NAMES = ["FORCE ZUROR", "VIZA VODU", "ROVUR TEAM", "VORUVU SUPERSONIC"]
SPONSOR_COLOURS = [(c1, c2) for (_, c1, c2) in race.SPONSORS]

# The season: the ten Grand Prix tracks in championship order.
TRACKS = [
    # name, scene, weather, first grand prix, laps text, lap record, sky, ground
    ("SOLENNE BOWL", "solenne_bowl", "Sunny", "1998", "5", "01:02:41", (110, 170, 235), (70, 140, 60)),
    ("KESTREL DOCKS", "kestrel_docks", "Cloudy", "2004", "6", "00:58:07", (150, 160, 175), (120, 120, 125)),
    ("ASHGROVE HILLS", "ashgrove_hills", "Cloudy", "1987", "5", "01:04:52", (160, 170, 185), (60, 110, 70)),
    ("DUNMORE FLATS", "dunmore_flats", "Sunny", "2011", "5", "01:05:19", (120, 175, 230), (160, 140, 90)),
    ("MARWICK PARK", "marwick_park", "Sunny", "1992", "6", "00:55:03", (100, 185, 245), (50, 110, 60)),
    ("CORAL BAY", "coral_bay", "Sunny", "2008", "4", "01:28:58", (90, 180, 240), (200, 180, 120)),
    ("IRONVALE RING", "ironvale_ring", "Cloudy", "1995", "5", "01:06:26", (160, 170, 185), (80, 130, 70)),
    ("GLENMOOR DOWNS", "glenmoor_downs", "Rain", "1983", "4", "01:29:11", (100, 105, 120), (40, 90, 50)),
    ("REDCLIFF CANYON", "redcliff_canyon", "Sunny", "2014", "5", "01:07:44", (140, 190, 240), (200, 110, 70)),
    ("CROWNPOINT", "crownpoint", "Cloudy", "2019", "6", "01:03:37", (170, 175, 190), (120, 120, 125)),
]

GENDERS = ["Male", "Female"]
AGES = [str(a) for a in range(18, 41)]

WHITE = [1, 1, 1, 1]
DIM = [0.75, 0.78, 0.82, 1]
GOLD = [1, 0.8, 0.2, 1]
GREEN = [0.3, 0.9, 0.4, 1]
RED = [0.95, 0.3, 0.25, 1]
PANEL = [0.05, 0.06, 0.09, 0.86]
SIDE = [0.05, 0.06, 0.09, 0.72]
CARD = [1, 1, 1, 0.08]
BUTTON = [0.16, 0.34, 0.72, 1]
GREY = [0.3, 0.32, 0.36, 1]
DANGER = [0.55, 0.15, 0.15, 1]

# ---------------------------------------------------------------------------------------------
# Pictures


def clamp8(v):
    return max(0, min(255, int(round(v))))


def stripes_pixel(main, accent, w, h):
    """A livery swatch: the sponsor's main colour with two accent stripes."""
    def px(x, y):
        u = (x + y * 0.5) / w
        on = 0.28 < u % 1.0 < 0.40 or 0.55 < u % 1.0 < 0.62
        return (*(accent if on else main), 255)
    return px


def landscape_pixel(sky, ground, seed, w, h):
    """A track picture: sky, a ridge of hills, the ground and a strip of grey road."""
    def px(x, y):
        t = y / h
        ridge = 0.55 + 0.08 * math.sin(x / w * 6.3 + seed) + 0.04 * math.sin(x / w * 17 + seed * 2)
        road = abs(t - 0.82 - 0.05 * math.sin(x / w * 3 + seed)) < 0.035
        if road:
            return (90, 92, 98, 255)
        if t < ridge:
            k = 0.75 + 0.35 * t
            return (clamp8(sky[0] * k), clamp8(sky[1] * k), clamp8(sky[2] * k), 255)
        shade = 0.8 + 0.2 * math.sin(x * 0.3 + y * 0.2 + seed)
        return (clamp8(ground[0] * shade), clamp8(ground[1] * shade), clamp8(ground[2] * shade), 255)
    return px


def trace_track(scene):
    """The centre line of a track source as points (x, z) and its length (m), or None without
    a source. Straights of length "fit" are solved so that the loop closes."""
    path = os.path.join(CONTENT, "tracks", scene + ".track.json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        src = json.load(f)
    if "points" in src:
        return trace_spline(src)
    sections = src["sections"]

    def walk(lengths):
        x, z, h = 0.0, 0.0, math.radians(src.get("heading", 0))
        pts, total, fit = [(x, z)], 0.0, 0
        for s in sections:
            if "straight" in s:
                if s["straight"] == "fit":
                    length = lengths[fit]
                    fit += 1
                else:
                    length = float(s["straight"])
                n = max(2, int(length / 10))
                for _ in range(n):
                    x += math.sin(h) * length / n
                    z += math.cos(h) * length / n
                    pts.append((x, z))
                total += length
            else:
                angle, radius = math.radians(s["arc"]), s["radius"]
                n = max(4, int(abs(s["arc"]) / 3))
                for _ in range(n):
                    da = angle / n
                    h += da / 2
                    x += math.sin(h) * abs(da) * radius
                    z += math.cos(h) * abs(da) * radius
                    h += da / 2
                    pts.append((x, z))
                total += abs(angle) * radius
        return pts, total

    fits = sum(1 for s in sections if s.get("straight") == "fit")
    lengths = [0.0] * fits
    if fits == 2:
        # The gap left with both at 0, and how each one moves the end, give a 2x2 system.
        end0 = walk([0.0, 0.0])[0][-1]
        e1 = walk([1.0, 0.0])[0][-1]
        e2 = walk([0.0, 1.0])[0][-1]
        a, b = e1[0] - end0[0], e2[0] - end0[0]
        c, d = e1[1] - end0[1], e2[1] - end0[1]
        det = a * d - b * c
        if abs(det) > 1e-9:
            lengths = [(-end0[0] * d + b * end0[1]) / det, (-a * end0[1] + c * end0[0]) / det]
    return walk([max(0.0, v) for v in lengths])


def trace_spline(src):
    """A spline lap as the track builder lays it: a closed centripetal Catmull-Rom through the
    points (x, z), in its direction of travel; the length on the ground plane."""
    pts = [(float(p["at"][0]), float(p["at"][1])) for p in src["points"]]
    n = len(pts)
    out = []
    for i in range(n):
        p = [pts[(i + k - 1) % n] for k in range(4)]
        t = [0.0]
        for k in range(1, 4):
            t.append(t[-1] + math.sqrt(max(math.dist(p[k], p[k - 1]), 1e-6)))
        steps = max(16, int(math.ceil(math.dist(p[1], p[2]) / 2)))
        for j in range(steps):
            u = t[1] + (t[2] - t[1]) * j / steps

            def lerp(a, b, ta, tb):
                return tuple(((tb - u) * a[c] + (u - ta) * b[c]) / (tb - ta) for c in range(2))

            a1, a2, a3 = lerp(p[0], p[1], t[0], t[1]), lerp(p[1], p[2], t[1], t[2]), lerp(p[2], p[3], t[2], t[3])
            b1, b2 = lerp(a1, a2, t[0], t[2]), lerp(a2, a3, t[1], t[3])
            out.append(lerp(b1, b2, t[1], t[2]))
    out.append(out[0])
    # The builder runs the lap the other way round when its direction says so; the outline and
    # its length stay the same.
    length = sum(math.dist(out[k], out[k + 1]) for k in range(len(out) - 1))
    return out, length


def map_png(points, size=256):
    xs = [p[0] for p in points]
    zs = [p[1] for p in points]
    span = max(max(xs) - min(xs), max(zs) - min(zs)) or 1.0
    scale = (size - 40) / span
    cx, cz = (max(xs) + min(xs)) / 2, (max(zs) + min(zs)) / 2
    grid = [[0.0] * size for _ in range(size)]
    for i in range(len(points) - 1):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        steps = max(1, int(math.hypot(x1 - x0, z1 - z0) * scale))
        for k in range(steps + 1):
            t = k / steps
            px = size / 2 + ((x0 + (x1 - x0) * t) - cx) * scale
            py = size / 2 - ((z0 + (z1 - z0) * t) - cz) * scale
            for dy in range(-3, 4):
                for dx in range(-3, 4):
                    qx, qy = int(px) + dx, int(py) + dy
                    if 0 <= qx < size and 0 <= qy < size:
                        d = math.hypot(dx, dy)
                        grid[qy][qx] = max(grid[qy][qx], 1.0 if d <= 2 else (0.5 if d <= 3 else 0))
    sx = size / 2 + (points[0][0] - cx) * scale
    sy = size / 2 - (points[0][1] - cz) * scale

    def px(x, y):
        if math.hypot(x - sx, y - sy) < 6:
            return (255, 60, 50, 255)
        v = grid[y][x]
        if v >= 1:
            return (255, 255, 255, 255)
        if v > 0:
            return (255, 205, 50, 255)
        return (0, 0, 0, 0)
    return png(size, size, px)


def loop_map(size=256):
    """A rounded loop for a track without a source yet."""
    pts = []
    for i in range(121):
        a = i / 120 * 2 * math.pi
        pts.append((math.cos(a) * 100 + 20 * math.cos(3 * a), math.sin(a) * 60))
    return map_png(pts, size)


def weather_pixel(kind, size):
    def px(x, y):
        cx, cy = x - size / 2, y - size / 2
        if kind == "Sunny":
            r = math.hypot(cx, cy)
            if r < size * 0.22:
                return (255, 200, 40, 255)
            ang = math.atan2(cy, cx)
            if size * 0.28 < r < size * 0.42 and abs(math.sin(ang * 4)) > 0.85:
                return (255, 200, 40, 255)
            return (0, 0, 0, 0)
        cloud = (math.hypot(cx + size * 0.12, cy + size * 0.02) < size * 0.2 or
                 math.hypot(cx - size * 0.12, cy + size * 0.05) < size * 0.16 or
                 (abs(cy - size * 0.08) < size * 0.1 and abs(cx) < size * 0.3))
        if cloud and cy < size * 0.18:
            return (220, 224, 232, 255) if kind == "Cloudy" else (150, 156, 170, 255)
        if kind == "Rain" and cy > size * 0.22 and (int(x + y * 0.4) % 9) < 2 and cy < size * 0.45:
            return (90, 150, 255, 255)
        return (0, 0, 0, 0)
    return px


def icon_pixel(kind, size):
    def px(x, y):
        cx, cy = x - size / 2, y - size / 2
        if kind == "Locked":
            body = abs(cx) < size * 0.28 and size * 0.0 < cy < size * 0.38
            r = math.hypot(cx, cy)
            shackle = cy < 0 and size * 0.16 < r < size * 0.26
            if body or shackle:
                return (230, 230, 235, 255)
            return (0, 0, 0, 0)
        if kind == "Played":
            # A tick: two strokes.
            on = (abs(cy - cx - size * 0.05) < size * 0.07 and -size * 0.3 < cx < -size * 0.02) or \
                 (abs(cy + cx * 1.6 - size * 0.0) < size * 0.09 and -size * 0.05 < cx < size * 0.32)
            return (80, 220, 100, 255) if on else (0, 0, 0, 0)
        # Gender pictures: a head and shoulders, with long hair for the second.
        head = math.hypot(cx, cy + size * 0.12) < size * 0.18
        shoulders = cy > size * 0.12 and math.hypot(cx, cy - size * 0.45) < size * 0.36
        hair = kind == "Female" and abs(cx) < size * 0.22 and -size * 0.32 < cy < size * 0.1 and not head
        if head:
            return (240, 200, 170, 255)
        if hair:
            return (120, 70, 30, 255)
        if shoulders:
            return (40, 90, 200, 255) if kind == "Male" else (200, 50, 110, 255)
        return (0, 0, 0, 0)
    return px


def material(name, colour, texture=None, gloss=0.3):
    m = {"name": name, "shader": "Standard", "color": list(colour) + [1.0], "floats": {"_Glossiness": gloss}}
    if texture:
        m["mainTexture"] = texture
    return m


def write_resources():
    files = {}
    for k, (main, accent) in enumerate(SPONSOR_COLOURS, start=1):
        for kind, (a, b) in (("Pilot", (main, accent)), ("Crew", (accent, main)),
                             ("Garage", (main, (240, 240, 240))), ("Helmet", (accent, main)),
                             ("StockCar", (main, accent))):
            files["Textures/%s%d.png" % (kind, k)] = png(32, 32, stripes_pixel(a, b, 32, 32))
    for g in GENDERS:
        files["Gender/%s.png" % g] = png(64, 64, icon_pixel(g, 64))
    for kind in ("Locked", "Played"):
        files["Icons/%s.png" % kind] = png(64, 64, icon_pixel(kind, 64))
    for kind in ("Sunny", "Cloudy", "Rain"):
        files["Weather/%s.png" % kind] = png(64, 64, weather_pixel(kind, 64))
    for i, t in enumerate(TRACKS, start=1):
        files["Tracks/Track%d.png" % i] = png(256, 144, landscape_pixel(t[6], t[7], i * 1.7, 256, 144))
    for scene in sorted({t[1] for t in TRACKS}):
        traced = trace_track(scene)
        files["Tracks/Map_%s.png" % scene] = map_png(traced[0]) if traced else loop_map()

    materials = {
        "Floor": material("MenuFloor", (0.22, 0.23, 0.26), gloss=0.5),
        "Garage": material("MenuGarage", (0.8, 0.8, 0.82)),
        "Turntable": material("MenuTurntable", (0.12, 0.12, 0.14), gloss=0.8),
        "Pilot": material("MenuPilot", (0.9, 0.9, 0.9)),
        "Helmet": material("MenuHelmet", (0.95, 0.95, 0.95), gloss=0.9),
        "Crew": material("MenuCrew", (0.85, 0.85, 0.85)),
        "StockCar": material("MenuStockCar", (0.9, 0.9, 0.9), gloss=0.6),
        "Tyre": material("MenuTyre", (0.05, 0.05, 0.05), gloss=0.1),
        "Carbon": material("MenuCarbon", (0.1, 0.1, 0.11), gloss=0.6),
    }
    for name, _, _, colour in CARS:
        materials["Car" + name] = material("MenuCar" + name, colour, gloss=0.8)
    for name, m in materials.items():
        files["Materials/%s.json" % name] = (json.dumps(m, indent=1) + "\n").encode()

    for rel, data in files.items():
        path = os.path.join(OUT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def track_picture(i, scene):
    """The track list's picture of a track: the renderer's view over its start
    (tools/trackpictures draws it), or the painted landscape until it is drawn."""
    if os.path.exists(os.path.join(OUT, "Tracks", "View_%s.png" % scene)):
        return "Tracks/View_" + scene
    return "Tracks/Track%d" % i


def tex(rel):
    return "Menu/" + rel


def mat(name):
    return "Menu/Materials/" + name


def track_length(scene):
    traced = trace_track(scene)
    return "%.2f KM" % (traced[1] / 1000) if traced else "-"


# ---------------------------------------------------------------------------------------------
# Canvas objects

rect = race.rect
ALIGN = race.ALIGN
# The canvas grows past 1280x720 on a screen of another shape instead of shrinking below it, so
# the screens laid out for 1280x720 fit 4:3, 16:10 and 21:9 alike.
CANVAS_EXPAND = race.CANVAS_EXPAND


def inset(left, right):
    """Stretched over the parent, less `left` and `right` canvas px at the sides."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, 0], "sizeDelta": [-(left + right), 0]}


def obj(name, components=None, children=None, active=True, layer="UI", **extra):
    o = {"name": name, "layer": layer}
    o.update(extra)
    if not active:
        o["active"] = False
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def text(name, value, r, size=20, align="left", color=None, bold=False, active=True):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": ALIGN[align],
         "color": color or WHITE, "raycastTarget": False}
    if bold:
        t["font"] = "DejaVuSans-Bold"
    return obj(name, [r, t], active=active)


def image(name, r, color=None, sprite=None, children=None, active=True, extra=None, raycast=False):
    i = {"type": "Image", "color": color or WHITE, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
        i["preserveAspect"] = True
    return obj(name, [r, i] + (extra or []), children, active)


def call(method, component="MenuScript", target=MENU):
    return {"target": target, "component": component, "method": method}


def button(name, label, r, method=None, color=None, size=20, active=True, component="MenuScript",
           target=MENU, extra=None, interactable=True):
    b = {"type": "Button"}
    if not interactable:
        b["interactable"] = False
    if method:
        b["onClick"] = [call(method, component, target)]
    img = {"type": "Image", "color": color or BUTTON}
    return obj(name, [r, img, b] + (extra or []),
               [text("Label", label, rect(stretch=True), size, "center", bold=True)], active)


def title(label):
    return text("Title", label, rect((0, -34), (1000, 56), (0.5, 1)), 36, "center", GOLD, True)


def panel(name, children, backdrop=PANEL, active=False, r=None, components=None):
    comps = [r or rect(stretch=True)]
    if backdrop:
        comps.append({"type": "Image", "color": backdrop, "raycastTarget": True})
    return obj(name, comps + (components or []), children, active)


def path(*names):
    return "/".join([CANVAS] + list(names))


def back_button(method="Back", label="BACK"):
    return button("Back", label, rect((30, -24), (150, 48), (0, 1)), method, GREY)


def money_label(name):
    return text(name, "$ 0", rect((-30, -30), (300, 40), (1, 1)), 26, "right", GOLD, True)


def input_field(name, placeholder, r):
    p = path_stack[-1] + "/" + name
    field = {"type": "InputField", "characterLimit": 20, "textComponent": p + "/Text",
             "placeholder": p + "/Placeholder"}
    return obj(name, [r, {"type": "Image", "color": [1, 1, 1, 0.12], "raycastTarget": True}, field], [
        text("Text", "", inset(12, 12), 22, "left"),
        text("Placeholder", placeholder, rect(stretch=True), 20, "center", [1, 1, 1, 0.35]),
    ])


def dropdown(name, options, r, images=None, caption_path=None, caption_image=True):
    p = path_stack[-1] + "/" + name
    opts = []
    for i, o in enumerate(options):
        entry = {"text": o}
        if images:
            entry["image"] = images[i]
        opts.append(entry)
    d = {"type": "Dropdown", "options": opts, "captionText": caption_path or (p + "/Label"),
         "itemHeight": 34}
    kids = []
    if not caption_path:
        kids.append(text("Label", options[0], inset(58 if images else 14, 40), 22, "left"))
    if images and caption_image:
        d["captionImage"] = p + "/Picture"
        kids.append(image("Picture", rect((8, 0), (40, 28), (0, 0.5)), WHITE, images[0]))
    kids.append(text("Arrow", "v", rect((-10, 0), (30, 30), (1, 0.5)), 18, "center", DIM))
    return obj(name, [r, {"type": "Image", "color": [1, 1, 1, 0.12], "raycastTarget": True}, d], kids)


path_stack = [CANVAS]


class Under:
    """Makes child paths relative to a panel while it is being built."""

    def __init__(self, *names):
        self.p = path(*names)

    def __enter__(self):
        path_stack.append(self.p)
        return self.p

    def __exit__(self, *_):
        path_stack.pop()


# ---------------------------------------------------------------------------------------------
# Screens


def driver_card(ms, prefix, p, with_gender):
    """The driver card: name, team, gender, age and flag (and the gender picture)."""
    kids = [
        image("Backdrop", rect(stretch=True), CARD),
        text("Heading", "DRIVER CARD", rect((0, -18), (340, 28), (0.5, 1)), 18, "center", DIM, True),
        image("Flag", rect((20, -60), (72, 48), (0, 1), (0, 1)), WHITE, race.flag(0)),
        text("DriverName", "", rect((110, -56), (240, 32), (0, 1), (0, 1)), 24, "left", WHITE, True),
        text("TeamName", "", rect((110, -92), (240, 28), (0, 1), (0, 1)), 20, "left", GOLD),
        text("Gender", "", rect((20, -134), (150, 26), (0, 1), (0, 1)), 18, "left", DIM),
        text("Age", "", rect((180, -134), (150, 26), (0, 1), (0, 1)), 18, "left", DIM),
    ]
    if with_gender:
        kids.append(image("GenderPicture", rect((-20, -20), (64, 64), (1, 1)), WHITE, tex("Gender/Male")))
    return obj(prefix, [rect(p[0], p[1], p[2], p[3] if len(p) > 3 else None)], kids)


def main_panel(ms):
    with Under("MainPanel") as p:
        card = driver_card(ms, "DriverCard", ((40, -120), (360, 170), (0, 1), (0, 1)), False)
        cu = {"type": "CardUpdateSC", "cardDriverName": p + "/DriverCard/DriverName",
              "cardTeamName": p + "/DriverCard/TeamName", "cardGender": p + "/DriverCard/Gender",
              "cardAge": p + "/DriverCard/Age", "cardNation": p + "/DriverCard/Flag",
              "cardNationImages": [race.flag(i) for i in range(len(race.NATIONS))]}
        card["components"].append(cu)
        kids = [
            text("Logo", "PADDOCK", rect((0, -70), (900, 100), (0.5, 1)), 72, "center", GOLD, True),
            text("Tagline", "OPEN-WHEEL CHAMPIONSHIP", rect((0, -140), (900, 36), (0.5, 1)), 22, "center", DIM),
            button("Career", "CAREER", rect((0, 60), (360, 70)), "ToCarSelection", size=28),
            button("QuickRace", "QUICK RACE", rect((0, -25), (360, 60)), "Quickrace"),
            button("Profile", "PROFILE", rect((0, -100), (360, 60)), "ToProfilePanel"),
            button("Settings", "SETTINGS", rect((0, -175), (360, 60)), "ToSettings"),
            button("Quit", "QUIT", rect((0, -250), (360, 50)), "Back", DANGER),
            card,
            # The links stack up from the bottom-right corner.
            button("Facebook", "FACEBOOK", rect((-30, 130), (180, 44), (1, 0)), "ToFacebook", GREY, 16),
            button("Twitter", "TWITTER", rect((-30, 80), (180, 44), (1, 0)), "ToTwitter", GREY, 16),
            button("MoreGames", "MORE GAMES", rect((-30, 30), (180, 44), (1, 0)), "ToMoregames", GREY, 16),
        ]
    ms["mainPanel"] = path("MainPanel")
    link_buttons(ms)
    return panel("MainPanel", kids, SIDE, active=False)


def link_buttons(ms):
    """The link buttons the menu shows only for a link with an address."""
    for field, name in (("FacebookButton", "Facebook"), ("TwitterButton", "Twitter"),
                        ("MoregamesButton", "MoreGames")):
        ms[field] = path("MainPanel", name)


def profile_panel(ms):
    with Under("ProfilePanel") as p:
        form = [
            text("NameCaption", "DRIVER NAME", rect((-330, 190), (260, 30)), 18, "left", DIM),
            input_field("PlayerName", "Type your name", rect((-150, 150), (560, 50))),
            text("TeamCaption", "TEAM NAME", rect((-330, 105), (260, 30)), 18, "left", DIM),
            input_field("TeamName", "Type your team's name", rect((-150, 65), (560, 50))),
            text("GenderCaption", "GENDER", rect((-330, 20), (260, 30)), 18, "left", DIM),
            text("AgeCaption", "AGE", rect((-50, 20), (260, 30)), 18, "left", DIM),
            text("NationCaption", "NATION", rect((-330, -65), (260, 30)), 18, "left", DIM),
        ]
        form.append(dropdown("GenderDropdown", GENDERS, rect((-290, -20), (280, 50)),
                             [tex("Gender/" + g) for g in GENDERS], p + "/GenderDropdown/Gender"))
        form[-1]["children"].insert(0, text("Gender", GENDERS[0], inset(58, 40), 22, "left"))
        form.append(dropdown("AgeDropdown", AGES, rect((-10, -20), (280, 50)), None, p + "/AgeDropdown/Age"))
        form[-1]["children"].insert(0, text("Age", AGES[4], inset(14, 40), 22, "left"))
        form[-1]["components"][2]["value"] = 4
        form.append(dropdown("NationDropdown", [n for n, _ in race.NATIONS], rect((-150, -105), (560, 50)),
                             [race.flag(i) for i in range(len(race.NATIONS))]))
        card = driver_card(ms, "DriverCard", ((-40, -130), (360, 170), (1, 1), (1, 1)), True)
        kids = [title("DRIVER PROFILE"), back_button()] + form + [
            card,
            button("Save", "SAVE", rect((-120, 60), (220, 56), (0.5, 0)), "Savebutton"),
            button("ProfileNext", "NEXT", rect((120, 60), (220, 56), (0.5, 0)), "Profilenextbutton",
                   GREEN[:3] + [1], active=False),
        ] + drivers_button()
        ms.update({
            "profilePanel": p, "playerNameField": p + "/PlayerName", "teamNameField": p + "/TeamName",
            "Gender": p + "/GenderDropdown/Gender", "Age": p + "/AgeDropdown/Age",
            "Nation": p + "/NationDropdown", "Gender_Dropdown": p + "/GenderDropdown",
            "cardDriverName": p + "/DriverCard/DriverName", "cardTeamName": p + "/DriverCard/TeamName",
            "cardGender": p + "/DriverCard/Gender", "cardAge": p + "/DriverCard/Age",
            "cardNation": p + "/DriverCard/Flag", "Gender_Image": p + "/DriverCard/GenderPicture",
            "cardNationImages": [race.flag(i) for i in range(len(race.NATIONS))],
            "GenderImages": [tex("Gender/" + g) for g in GENDERS],
            "ProfileNextButton": p + "/ProfileNext",
        })
    return panel("ProfilePanel", kids)


def drivers_button():
    """The profile screen's way to the DRIVERS screen, bottom left."""
    return [button("Drivers", "DRIVERS", rect((40, 60), (220, 56), (0, 0)), "ToDrivers", GREY)]


def drivers_panel(ms, dr):
    """The DRIVERS screen: the drivers on the left with their buttons under a name field, the
    exports on the right with EXPORT and IMPORT, a message line and the question dialog. Every
    button calls the DriversScreen on the menu object."""
    with Under("DriversPanel") as p:
        def act(name, label, r, method, color=None):
            return button(name, label, r, method, color, 18, component="DriversScreen")

        list_box = [1, 1, 1, 0.06]
        # A driver's name, or an export's file name or path: longer than a profile name.
        name_field = input_field("Name", "Type a name", rect((-330, -50), (480, 50)))
        name_field["components"][2]["characterLimit"] = 240
        question = panel("Question", [
            obj("Box", [rect((0, 0), (640, 280)), {"type": "Image", "color": [0.1, 0.11, 0.15, 1],
                                                    "raycastTarget": True}], [
                text("Message", "", rect((0, -30), (600, 120), (0.5, 1)), 24, "center", RED, True),
                act("Yes", "YES", rect((-130, 40), (220, 56), (0.5, 0)), "ConfirmYes", DANGER),
                act("No", "NO", rect((130, 40), (220, 56), (0.5, 0)), "ConfirmNo"),
            ])], [0, 0, 0, 0.6])
        kids = [
            title("DRIVERS"),
            back_button(),
            text("DriversCaption", "DRIVERS", rect((-420, 254), (300, 30)), 18, "left", DIM, True),
            image("DriverBox", rect((-330, 110), (480, 250)), list_box),
            text("DriverList", "", rect((-320, 105), (450, 230)), 22, "upperleft"),
            act("PrevDriver", "<", rect((-175, 258), (52, 36)), "PrevDriver", GREY),
            act("NextDriver", ">", rect((-117, 258), (52, 36)), "NextDriver", GREY),
            name_field,
            act("Create", "CREATE", rect((-455, -115), (230, 50)), "CreateDriver"),
            act("Choose", "CHOOSE", rect((-205, -115), (230, 50)), "ChooseDriver", GREEN[:3] + [1]),
            act("Rename", "RENAME", rect((-455, -175), (230, 50)), "RenameDriver"),
            act("Delete", "DELETE", rect((-205, -175), (230, 50)), "DeleteDriver", DANGER),
            text("ExportsCaption", "EXPORTED PROFILES", rect((210, 254), (300, 30)), 18, "left", DIM, True),
            image("ExportBox", rect((300, 110), (480, 250)), list_box),
            text("ExportList", "", rect((310, 105), (450, 230)), 18, "upperleft"),
            act("PrevExport", "<", rect((455, 258), (52, 36)), "PrevExport", GREY),
            act("NextExport", ">", rect((513, 258), (52, 36)), "NextExport", GREY),
            act("Export", "EXPORT", rect((175, -50), (230, 50)), "ExportProfile"),
            act("Import", "IMPORT", rect((425, -50), (230, 50)), "ImportProfile"),
            text("ExportHint", "EXPORT writes the driver being played; IMPORT replaces it with the export picked, "
                 "or with the file the name field names.", rect((300, -120), (480, 60)), 16, "left", DIM),
            text("ExportFolder", "", rect((0, -235), (1180, 28)), 16, "center", DIM),
            text("Message", "", rect((0, -280), (1180, 40)), 20, "center", GOLD),
            question,
        ]
        ms["driversPanel"] = p
        dr.update({"driverList": p + "/DriverList", "exportList": p + "/ExportList",
                   "exportFolderText": p + "/ExportFolder", "nameField": p + "/Name",
                   "messageText": p + "/Message", "confirmPanel": p + "/Question",
                   "confirmText": p + "/Question/Box/Message"})
    return panel("DriversPanel", kids)


def sponsor_panel(ms):
    with Under("SponsorPanel") as p:
        cards = []
        for n in range(1, 5):
            c = p + "/S%d" % n
            cards.append(obj("S%d" % n, [rect((-300 + 200 * (n - 1), 20), (190, 330))], [
                image("Backdrop", rect(stretch=True), CARD),
                image("Logo", rect((0, -20), (110, 110), (0.5, 1)), WHITE, "UI/Logos/Sponsor%d" % n),
                text("Name", SPONSOR_NAMES[n - 1], rect((0, -140), (180, 50), (0.5, 1)), 17, "center", WHITE, True),
                text("FirstPayment", "", rect((0, -190), (180, 28), (0.5, 1)), 15, "center", GOLD),
                text("PaymentPerRace", "", rect((0, -220), (180, 28), (0.5, 1)), 15, "center", GOLD),
                button("Sponsor%dAccept" % n, "SIGN", rect((0, 20), (150, 46), (0.5, 0)), "ChooseSponsor",
                       GREEN[:3] + [1], component="MenuButtonArgument", target=c + "/Sponsor%dAccept" % n,
                       extra=[{"type": "MenuButtonArgument", "menu": MENU, "sponsorNumber": n}]),
                text("Sponsor%dSigned" % n, "SIGNED", rect((0, 30), (150, 40), (0.5, 0)), 22, "center", GREEN, True,
                     active=False),
            ]))
            ms["S%d" % n] = c
            ms["Sponsor%dFirstPaymentText" % n] = c + "/FirstPayment"
            ms["Sponsor%dPaymentPerRaceText" % n] = c + "/PaymentPerRace"
            ms["Sponsor%dAcceptButton" % n] = c + "/Sponsor%dAccept" % n
            ms["Sponsor%dChoosed" % n] = c + "/Sponsor%dSigned" % n
            ms["Sponsor%d" % n] = "UI/Logos/Sponsor%d" % n
        talk = obj("TeamTalk", [rect((230, 40), (560, 260))], [
            image("Backdrop", rect(stretch=True), CARD),
            text("Explain", "", rect((0, -30), (520, 90), (0.5, 1)), 28, "center", GOLD, True),
            text("Talk", "Welcome aboard. Our colours are on your car, your suit and the whole garage.\n"
                 "Race well and the payments keep coming after every Grand Prix.",
                 rect((0, 40), (520, 110), (0.5, 0)), 17, "center", DIM),
        ], active=False)
        kids = [
            title("CHOOSE YOUR MAIN SPONSOR"),
            back_button(),
            text("Hint", "Every sponsor pays the same; pick the colours you want to race in.",
                 rect((0, -86), (1000, 30), (0.5, 1)), 18, "center", DIM),
        ] + cards + [
            talk,
            button("SponsorNext", "NEXT", rect((-40, 40), (220, 56), (1, 0)), "Sponsor_Next_Button",
                   GREEN[:3] + [1], active=False),
        ]
        ms.update({"sponsorPanel": p, "explain": p + "/TeamTalk/Explain",
                   "Sponsorteamtalk1": p + "/TeamTalk", "SponsorNextButton": p + "/SponsorNext"})
    return panel("SponsorPanel", kids)


def stat_bar(name, label, y):
    # The bar is an image with a fill amount; the menu fills it from the left.
    bar = image("Bar", rect((0, 0), (260, 16), (1, 0.5), (1, 0.5)), GOLD)
    bar["components"][1].update({"fillMethod": 0, "fillOrigin": 0, "fillAmount": 0.5})
    return obj(name, [rect((0, y), (420, 30), (0, 1), (0, 1))], [
        text("Label", label, rect((0, 0), (150, 30), (0, 0.5)), 18, "left", DIM),
        image("Track", rect((0, 0), (260, 16), (1, 0.5), (1, 0.5)), [1, 1, 1, 0.15]),
        bar,
    ])


def car_figures(ms, p):
    # The shown car's measured figures, three lines between the stat bars (to y 200) and the
    # garage's buttons above them; the menu writes them in the player's speed unit.
    ms["carFigures"] = p + "/CarFigures"
    return text("CarFigures", "", rect((40, 206), (420, 66), (0, 0), (0, 0)), 15, "left", DIM)


def car_selection_panel(ms):
    with Under("CarSelection") as p:
        bars = []
        for i, (name, label) in enumerate((("TopSpeed", "TOP SPEED"), ("Acceleration", "ACCELERATION"),
                                           ("Handling", "HANDLING"), ("Braking", "BRAKING"))):
            bars.append(stat_bar(name, label, -40 * i))
        stats = obj("Stats", [rect((40, 40), (420, 160), (0, 0), (0, 0))], bars)
        nav = []
        labels = [("Tires", "TIRES", "toTiresPanel"), ("Engine", "ENGINE", "toEnginePanel"),
                  ("Wings", "WINGS", "ToWingspanel"), ("Staff", "STAFF", "ToStaffpanel"),
                  ("Partners", "PARTNERS", "ToPartnersPanel"), ("Drivers", "DRIVERS", "ToPlayerStandingsPanel"),
                  ("Teams", "TEAMS", "ToTeamStandingsPanel")]
        for i, (n, l, m) in enumerate(labels):
            nav.append(button(n, l, rect((40, -100 - 50 * i), (170, 42), (0, 1), (0, 1)), m, size=17))
        kids = [
            back_button(),
            text("Heading", "GARAGE", rect((220, -24), (300, 48), (0, 1), (0, 1)), 30, "left", GOLD, True),
            image("SponsorLogo", rect((-470, -24), (64, 64), (1, 1), (1, 1)), WHITE, "UI/Logos/Team9"),
            text("Money", "$ 0", rect((-540, -30), (240, 40), (1, 1), (1, 1)), 26, "right", GOLD, True),
            # The name and the select and buy buttons stand in the middle of the screen, clear
            # of the stat bars at the left (to x 460) and of the standings at the right.
            text("CarName", "", rect((0, 200), (400, 50), (0.5, 0)), 36, "center", WHITE, True),
            text("CarPrice", "PRICE ON THE STAND", rect((0, 166), (400, 28), (0.5, 0)), 16, "center", DIM),
            image("CarLocked", rect((-60, 320), (64, 64), (0.5, 0)), WHITE, tex("Icons/Locked"), active=False),
            button("Prev", "<", rect((-300, 330), (70, 70), (0.5, 0)), "Prev", [0, 0, 0, 0.5], 34),
            button("Next", ">", rect((180, 330), (70, 70), (0.5, 0)), "Next", [0, 0, 0, 0.5], 34),
            button("Select", "RACE WITH THIS CAR", rect((0, 100), (300, 56), (0.5, 0)), "SelectVehicle",
                   GREEN[:3] + [1]),
            button("Buy", "BUY CAR", rect((0, 40), (300, 46), (0.5, 0)), "BuyVehicle", GREY),
            stats,
            car_figures(ms, p),
        ] + nav
        ms.update({
            "carSelection": p, "carName": p + "/CarName", "carPrice": p + "/CarPrice",
            "carLockedImage": p + "/CarLocked", "selectButton": p + "/Select", "buyButton": p + "/Buy",
            "currencyCarSelectionPanel": p + "/Money", "CarSelect_Sponsor_Image": p + "/SponsorLogo",
            "topSpeed_StatBar": p + "/Stats/TopSpeed/Bar", "acceleration_StatBar": p + "/Stats/Acceleration/Bar",
            "handling_StatBar": p + "/Stats/Handling/Bar", "braking_StatBar": p + "/Stats/Braking/Bar",
        })
    # The car shows through the middle of this screen: no backdrop.
    return panel("CarSelection", kids, None)


def part_panel(ms, family, state_name, heading, describe):
    name = {"Tire": "TiresPanel", "Engine": "EnginePanel", "Wing": "WingsPanel"}[family]
    with Under(name) as p:
        cards = []
        for s in range(1, 4):
            c = p + "/Set%d" % s
            price = PARTS[family][s - 1]
            kids = [
                image("Backdrop", rect(stretch=True), CARD),
                text("Name", "%s SET %d" % (family.upper(), s), rect((0, -24), (320, 36), (0.5, 1)), 24,
                     "center", WHITE, True),
                speed_text(text("Info", describe[s - 1], rect((0, -110), (300, 110), (0.5, 1)), 16, "center",
                                DIM)),
                text("Price", "$%s" % format(price, ","), rect((0, 110), (300, 40), (0.5, 0)), 28, "center",
                     GOLD, True),
            ]
            buy_method = None if (family == "Engine" and s == 3) else "Buy%sSet%d" % (family, s)
            label = "BUY" if buy_method else "NOT AVAILABLE YET"
            kids.append(button("Buy", label, rect((0, 40), (240, 52), (0.5, 0)), buy_method,
                               GREEN[:3] + [1] if buy_method else GREY, active=(s == 1),
                               interactable=bool(buy_method)))
            kids.append(text("Bought", "BOUGHT", rect((0, 40), (240, 52), (0.5, 0)), 26, "center", GREEN, True,
                             active=False))
            if s > 1:
                kids.append(image("Locked", rect((0, 40), (52, 52), (0.5, 0)), WHITE, tex("Icons/Locked")))
            cards.append(obj("Set%d" % s, [rect((-400 + 400 * (s - 1), -20), (360, 420))], kids))
            ms["%sSet%dCost_Text" % (family, s)] = c + "/Price"
            ms["%sSet%dBuyButton" % (family, s)] = c + "/Buy"
            ms["%sSet%dBuyed" % (family, s)] = c + "/Bought"
            if s > 1:
                ms["%sSet%dLocked" % (family, s)] = c + "/Locked"
            ms["%sSet%dCost" % (family, s)] = price
        money = {"Tire": "currencyTiresPanel", "Engine": "currencyEnginesPanel", "Wing": "currencyWingsPanel"}
        ms[money[family]] = p + "/Money"
        ms[state_name] = p
        kids = [title(heading), back_button("ToCarSelection", "GARAGE"), money_label("Money")] + cards
    return panel(name, kids)


def speed_text(t):
    """A text given as (format, mph) names a speed: written in the player's unit by SpeedText,
    shipped in mph."""
    label = t["components"][1]
    if isinstance(label["text"], tuple):
        fmt, mph = label["text"]
        label["text"] = fmt.replace("{speed}", "%d mph" % mph)
        t["components"].append({"type": "SpeedText", "format": fmt, "speed": mph})
    return t


def amounts_panel(ms, name, field, heading, rows, hint):
    with Under(name) as p:
        lines = []
        for i, (label, key, describe) in enumerate(rows):
            row = "Row%d" % (i + 1)
            lines.append(obj(row, [rect((0, -100 * i), (900, 90), (0.5, 1))], [
                image("Backdrop", rect(stretch=True), CARD),
                text("Role", label, rect((24, 16), (500, 36), (0, 0.5)), 26, "left", WHITE, True),
                text("About", describe, rect((24, -20), (560, 28), (0, 0.5)), 16, "left", DIM),
                text("Amount", "", rect((-24, 0), (300, 40), (1, 0.5)), 26, "right", GOLD, True),
            ]))
            ms[key] = p + "/Rows/" + row + "/Amount"
        kids = [
            title(heading), back_button("ToCarSelection", "GARAGE"),
            text("Hint", hint, rect((0, -86), (1000, 30), (0.5, 1)), 18, "center", DIM),
            obj("Rows", [rect((0, -130), (900, 400), (0.5, 1))], lines),
        ]
        ms[field] = p
    return panel(name, kids)


def track_panel(ms, rts):
    with Under("TrackSelection") as p:
        def selector(name, caption, y, minus, plus, field):
            fp = p + "/" + name + "/Value"
            f = {"type": "InputField", "interactable": False, "textComponent": fp + "/Text"}
            return obj(name, [rect((-40, y), (420, 50), (1, 0), (1, 0))], [
                text("Caption", caption, rect((0, 0), (140, 50), (0, 0.5)), 18, "left", DIM),
                button("Minus", "<", rect((150, 0), (50, 46), (0, 0.5), (0, 0.5)), minus,
                       component="Menu_RaceTypeSelection", size=26),
                obj("Value", [rect((210, 0), (150, 46), (0, 0.5), (0, 0.5)),
                              {"type": "Image", "color": [1, 1, 1, 0.1], "raycastTarget": False}, f],
                    [text("Text", "", rect(stretch=True), 22, "center", WHITE, True)]),
                button("Plus", ">", rect((370, 0), (50, 46), (0, 0.5), (0, 0.5)), plus,
                       component="Menu_RaceTypeSelection", size=26),
            ])
        kids = [
            title("GRAND PRIX"),
            back_button(),
            image("TrackImage", rect((60, -100), (520, 292), (0, 1), (0, 1)), WHITE,
                  tex(track_picture(1, TRACKS[0][1]))),
            image("TrackMap", rect((620, -100), (292, 292), (0, 1), (0, 1)), WHITE, tex("Tracks/Map_" + TRACKS[0][1])),
            image("TrackLocked", rect((60 + 260 - 48, -100 - 146 + 48), (96, 96), (0, 1), (0, 1)), WHITE,
                  tex("Icons/Locked"), active=False),
            image("TrackPlayed", rect((60 + 260 - 48, -100 - 146 + 48), (96, 96), (0, 1), (0, 1)), WHITE,
                  tex("Icons/Played"), active=False),
            # Inside the picture's edges, which its aspect may draw a pixel in from the rectangle's.
            button("Prev", "<", rect((66, -230), (50, 80), (0, 1), (0, 1)), "Prev", [0, 0, 0, 0.5], 30),
            button("Next", ">", rect((524, -230), (50, 80), (0, 1), (0, 1)), "Next", [0, 0, 0, 0.5], 30),
            text("TrackName", "", rect((60, -400), (520, 44), (0, 1), (0, 1)), 32, "left", WHITE, True),
            image("Weather", rect((940, -100), (64, 64), (0, 1), (0, 1)), WHITE, tex("Weather/Sunny")),
            text("WeatherText", "", rect((1014, -110), (220, 44), (0, 1), (0, 1)), 22, "left"),
            text("BestTime", "", rect((940, -180), (320, 30), (0, 1), (0, 1)), 20, "left", GOLD, True),
            text("FirstGranprix", "", rect((60, -450), (520, 28), (0, 1), (0, 1)), 18, "left", DIM),
            text("NumberOfLaps", "", rect((60, -484), (260, 52), (0, 1), (0, 1)), 18, "left", DIM),
            text("CircuitLenght", "", rect((330, -484), (300, 28), (0, 1), (0, 1)), 18, "left", DIM),
            text("Corners", "", rect((330, -514), (300, 28), (0, 1), (0, 1)), 18, "left", DIM),
            text("LapRecord", "", rect((330, -544), (300, 28), (0, 1), (0, 1)), 18, "left", DIM),
            selector("RaceType", "RACE TYPE", 250, "PrevRaceType", "NextRaceType", "raceTypeField"),
            selector("Laps", "LAPS", 190, "MinusLap", "AddLap", "lapField"),
            selector("Opponents", "OPPONENTS", 130, "MinusOpponent", "AddOpponent", "opponentField"),
            ghost_race_button(p),
            lap_records_text(ms, p),
            ghost_choice(p),
        ]
        ms.update({
            "trackSelection": p, "trackImage": p + "/TrackImage", "trackMap": p + "/TrackMap",
            "weatherImage": p + "/Weather", "trackLockedImage": p + "/TrackLocked",
            "trackPlayedImage": p + "/TrackPlayed", "trackNameText": p + "/TrackName",
            "trackWeatherText": p + "/WeatherText", "trackBestTime": p + "/BestTime",
            "firstGranprixText": p + "/FirstGranprix", "numberofLapsText": p + "/NumberOfLaps",
            "circuitLenghtText": p + "/CircuitLenght", "lapRecordText": p + "/LapRecord",
            "raceButton": p + "/Race", "trackCornersText": p + "/Corners",
        })
        rts.update({"raceTypeField": p + "/RaceType/Value", "lapField": p + "/Laps/Value",
                    "opponentField": p + "/Opponents/Value"})
    return panel("TrackSelection", kids)


def ghost_choice(p):
    """A time trial's ghost: the track's saved lap or a replay saved on the track; the game
    shows the row for a time trial only."""
    g = p + "/Ghost"
    comp = {"type": "GhostReplayChoice", "menu": MENU, "selection": MENU, "row": g + "/Row",
            "valueText": g + "/Row/Value/Text"}
    row = obj("Row", [rect((0, 0), (520, 50), (0, 0.5), (0, 0.5))], [
        text("Caption", "GHOST", rect((0, 0), (100, 50), (0, 0.5), (0, 0.5)), 18, "left", DIM),
        button("Minus", "<", rect((100, 0), (50, 46), (0, 0.5), (0, 0.5)), "PrevGhost",
               component="GhostReplayChoice", target=g, size=26),
        obj("Value", [rect((160, 0), (300, 46), (0, 0.5), (0, 0.5)),
                      {"type": "Image", "color": [1, 1, 1, 0.1], "raycastTarget": False}],
            [text("Text", "SAVED LAP", rect(stretch=True), 18, "center", WHITE, True)]),
        button("Plus", ">", rect((470, 0), (50, 46), (0, 0.5), (0, 0.5)), "NextGhost",
               component="GhostReplayChoice", target=g, size=26),
    ], active=False)
    return obj("Ghost", [rect((60, -610), (520, 50), (0, 1), (0, 1)), comp], [row])


def ghost_race_button(p):
    """RACE: the ghost chosen for a time trial is taken before the track loads."""
    b = button("Race", "RACE", rect((-40, 40), (420, 70), (1, 0), (1, 0)), "LoadTrack", GREEN[:3] + [1], 30)
    for c in b["components"]:
        if c["type"] == "Button":
            c["onClick"] = [call("UseChoice", "GhostReplayChoice", p + "/Ghost")] + c["onClick"]
    return b


def lap_records_text(ms, p):
    """The player's ten best laps of the chosen track, under its best time."""
    ms["trackLapRecords"] = p + "/LapRecords"
    return text("LapRecords", "", rect((940, -214), (330, 190), (0, 1), (0, 1)), 13, "left", DIM)


def settings_panel(ms):
    with Under("SettingsPanel") as p:
        def volume(name, caption, y, handler=None):
            """A caption and a 0..1 slider; the music and effects sliders tell the sound manager,
            which stores them, and the master volume is the menu's own."""
            slider = {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                      "fillRect": p + "/" + name + "/Fill", "handleRect": p + "/" + name + "/Handle"}
            if handler:
                slider["onValueChanged"] = [call(handler, "SoundManager", SOUND_MANAGER)]
            return [
                text(name + "Caption", caption, rect((0, y + 35), (600, 36)), 22, "center", DIM),
                obj(name, [rect((0, y), (600, 28)), {"type": "Image", "color": [1, 1, 1, 0.15],
                                                     "raycastTarget": True}, slider], [
                    image("Fill", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                   "sizeDelta": [0, 0], "pivot": [0, 0.5]}, GOLD),
                    image("Handle", rect((0, 0), (24, 40), (0, 0.5)), WHITE),
                ]),
            ]
        kids = [
            title("SETTINGS"),
            back_button(),
            *volume("Volume", "SOUND VOLUME", 175),
            *volume("MusicVolume", "MUSIC VOLUME", 95, "SetMusicVolume"),
            *volume("EffectsVolume", "EFFECTS VOLUME", 15, "SetEffectsVolume"),
            text("ControlsCaption", "MOBILE CONTROLS", rect((0, -50), (600, 36)), 22, "center", DIM),
            button("Touch", "TOUCH", rect((-130, -100), (240, 56)), "SetMobileControlType",
                   component="MenuButtonArgument", target=p + "/Touch",
                   extra=[{"type": "MenuButtonArgument", "menu": MENU, "controlType": "Touch"}]),
            button("Tilt", "TILT", rect((130, -100), (240, 56)), "SetMobileControlType",
                   component="MenuButtonArgument", target=p + "/Tilt",
                   extra=[{"type": "MenuButtonArgument", "menu": MENU, "controlType": "Tilt"}]),
            button("Reset", "RESET GAME", rect((0, -200), (300, 56)), "ResetGame", DANGER),
            button("Controls", "CONTROLS", rect((-170, -275), (300, 56)), "ToControls"),
            speed_settings(p),
            difficulty_settings(p),
            view_settings(p),
        ]
        kids += display_button()
        ms.update({"settingsPanel": p, "soundVolumeSlider": p + "/Volume"})
        # Offered only on a touch screen; the menu shows and hides them.
        ms.update({"TouchButton": p + "/Touch", "TiltButton": p + "/Tilt",
                   "MobileControlsCaption": p + "/ControlsCaption"})
        SOUND["musicVolumeSlider"] = p + "/MusicVolume"
        SOUND["effectsVolumeSlider"] = p + "/EffectsVolume"
    return panel("SettingsPanel", kids)


# The race actions of the controls screen, in the order of the bindings (src/platform/input/
# InputBindings.h), with the names of their rows.
CONTROL_ROWS = ["SteerLeft", "SteerRight", "Throttle", "Brake", "Nitro", "Respawn", "Camera",
                "LookBack", "Pause"]
CONTROL_CELLS = [("Key", "KEY"), ("AltKey", "ALT KEY"), ("Pad", "CONTROLLER"), ("AltPad", "ALT CONTROLLER")]


def controls_panel(ms):
    """The key bindings, over the settings panel: a row per action, a button per key and
    controller cell; the screen's code writes the labels and wires the buttons."""
    with Under("ControlsPanel") as p:
        name_w, cell_w, gap, row_h, pitch = 270, 200, 12, 44, 50
        left = -(name_w + 4 * (cell_w + gap)) / 2
        header = [text("Action", "ACTION", rect((left, 0), (name_w, 30), (0.5, 0.5), (0, 0.5)), 18, "left", DIM, True)]
        for i, (cell, caption) in enumerate(CONTROL_CELLS):
            x = left + name_w + gap + i * (cell_w + gap)
            header.append(text(cell + "Caption", caption, rect((x, 0), (cell_w, 30), (0.5, 0.5), (0, 0.5)),
                               16, "center", DIM, True))
        rows = []
        for r, row in enumerate(CONTROL_ROWS):
            kids = [text("Name", row, rect((left, 0), (name_w, row_h), (0.5, 0.5), (0, 0.5)), 20, "left", WHITE, True)]
            for i, (cell, _) in enumerate(CONTROL_CELLS):
                x = left + name_w + gap + i * (cell_w + gap)
                kids.append(button(row + cell, "-", rect((x, 0), (cell_w, row_h), (0.5, 0.5), (0, 0.5)),
                                   color=GREY, size=17))
            rows.append(obj(row, [rect((0, -pitch * r), (1280, row_h), (0.5, 1), (0.5, 1))], kids))
        kids = [
            title("CONTROLS"),
            back_button(),
            obj("Header", [rect((0, 250), (1280, 30))], header),
            obj("Rows", [rect((0, 226), (1280, pitch * len(CONTROL_ROWS)), (0.5, 0.5), (0.5, 1))], rows),
            text("Prompt", "", rect((0, -250), (1100, 34)), 18, "center", GOLD),
            button("ResetControls", "RESET TO DEFAULTS", rect((0, -305), (340, 52)), color=DANGER),
        ]
        ms["controlsPanel"] = p
    return panel("ControlsPanel", kids)
def display_button():
    """The settings screen's way to the Display screen, beside CONTROLS."""
    return [button("Display", "DISPLAY", rect((170, -275), (300, 56)), "ToDisplay")]


DISPLAY_MODES = ["WINDOWED", "FULLSCREEN", "BORDERLESS"]
FRAME_CAPS = ["OFF", "30", "60", "120", "144"]
QUALITY = ["LOW", "MEDIUM", "HIGH"]


def display_panel(ms, ds):
    """The Display screen: one row per setting, caption on the left and its control on the
    right; every control calls the DisplayScreen on the menu object, which applies and stores
    the change at once."""
    with Under("DisplayPanel") as p:
        def row(name, caption, y, control):
            return [text(name + "Caption", caption, rect((-180, y), (320, 40)), 22, "left", DIM), control]

        def choice(name, options, y, handler):
            d = dropdown(name, options, rect((170, y), (360, 50)))
            d["components"][2]["onValueChanged"] = [call(handler, "DisplayScreen", MENU)]
            return d

        toggle = {"type": "Toggle", "isOn": True, "graphic": p + "/VSync/Check",
                  "onValueChanged": [call("SetVSync", "DisplayScreen", MENU)]}
        vsync = obj("VSync", [rect((20, 60), (50, 50)),
                              {"type": "Image", "color": [1, 1, 1, 0.15], "raycastTarget": True}, toggle],
                    [image("Check", rect((0, 0), (30, 30)), GOLD)])
        scale = {"type": "Slider", "minValue": 50, "maxValue": 100, "wholeNumbers": True, "value": 100,
                 "fillRect": p + "/RenderScale/Fill", "handleRect": p + "/RenderScale/Handle",
                 "onValueChanged": [call("SetRenderScale", "DisplayScreen", MENU)]}
        slider = obj("RenderScale", [rect((120, -80), (260, 28)),
                                     {"type": "Image", "color": [1, 1, 1, 0.15], "raycastTarget": True}, scale], [
            image("Fill", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                           "sizeDelta": [0, 0], "pivot": [0, 0.5]}, GOLD),
            image("Handle", rect((0, 0), (24, 40), (0, 0.5)), WHITE),
        ])
        kids = [
            title("DISPLAY"),
            back_button(),
            *row("WindowMode", "WINDOW", 200, choice("WindowMode", DISPLAY_MODES, 200, "SetWindowMode")),
            *row("WindowSize", "RESOLUTION", 130, choice("WindowSize", ["1280 x 720"], 130, "SetWindowSize")),
            *row("VSync", "VSYNC", 60, vsync),
            *row("FrameCap", "FRAME RATE CAP", -10, choice("FrameCap", FRAME_CAPS, -10, "SetFrameCap")),
            *row("RenderScale", "RENDER SCALE", -80, slider),
            text("RenderScaleValue", "100 %", rect((300, -80), (90, 40)), 22, "right", WHITE, True),
            *row("Quality", "QUALITY", -150, choice("Quality", QUALITY, -150, "SetQuality")),
            text("Override", "", rect((0, -230), (900, 30)), 18, "center", GOLD),
            text("Hint", "Changes apply at once and are kept for the next start.",
                 rect((0, -270), (900, 30)), 18, "center", DIM),
        ]
        ms["displayPanel"] = p
        ds.update({"windowModeDropdown": p + "/WindowMode", "windowSizeDropdown": p + "/WindowSize",
                   "vsyncToggle": p + "/VSync", "frameCapDropdown": p + "/FrameCap",
                   "renderScaleSlider": p + "/RenderScale", "renderScaleText": p + "/RenderScaleValue",
                   "qualityDropdown": p + "/Quality", "overrideText": p + "/Override"})
    return panel("DisplayPanel", kids)


def speed_settings(settings):
    """The speed unit (a MPH / KM/H pair, the chosen one in gold) and the TRUE SPEED toggle, in
    a column right of the volumes."""
    p = settings + "/Speed"
    toggle = {"type": "Toggle", "isOn": False, "graphic": p + "/TrueSpeed/Box/Check",
              "onValueChanged": [call("SetTrueSpeed", "SpeedSettings", p)]}
    kids = [
        text("Caption", "SPEED UNITS", rect((0, 82), (200, 32)), 20, "center", DIM),
        button("UnitMph", "MPH", rect((-54, 40), (92, 48)), "UseMph", GREY, 18, component="SpeedSettings",
               target=p),
        button("UnitKmh", "KM/H", rect((54, 40), (92, 48)), "UseKmh", GREY, 18, component="SpeedSettings",
               target=p),
        obj("TrueSpeed", [rect((0, -30), (200, 48)), {"type": "Image", "color": [1, 1, 1, 0.12],
                                                       "raycastTarget": True}, toggle], [
            image("Box", rect((12, 0), (28, 28), (0, 0.5), (0, 0.5)), [1, 1, 1, 0.25], children=[
                image("Check", rect((0, 0), (18, 18)), GOLD)]),
            text("Label", "TRUE SPEED", inset(50, 8), 18, "left", WHITE, True),
        ]),
    ]
    settings_component = {"type": "SpeedSettings", "mphButton": p + "/UnitMph", "kmhButton": p + "/UnitKmh",
                          "trueSpeedToggle": p + "/TrueSpeed", "chosenColor": GOLD[:3] + [1],
                          "otherColor": GREY}
    # Clear of the sliders' handles, and inside the screen down to 4:3.
    return obj("Speed", [rect((445, 130), (200, 200)), settings_component], kids)


def view_settings(settings):
    """The race view switches, under the speed units: the minimap turning with the car or north
    up, and the computer driver's view; each label says how it stands."""
    p = settings + "/View"

    def switch(name, y, handler):
        toggle = {"type": "Toggle", "isOn": False, "graphic": p + "/" + name + "/Box/Check",
                  "onValueChanged": [call(handler, "ViewSettings", p)]}
        return obj(name, [rect((0, y), (240, 48)), {"type": "Image", "color": [1, 1, 1, 0.12],
                                                     "raycastTarget": True}, toggle], [
            image("Box", rect((12, 0), (28, 28), (0, 0.5), (0, 0.5)), [1, 1, 1, 0.25], children=[
                image("Check", rect((0, 0), (18, 18)), GOLD)]),
            text("Label", "", inset(50, 8), 16, "left", WHITE, True),
        ])
    kids = [
        text("Caption", "RACE VIEW", rect((0, 52), (240, 32)), 20, "center", DIM),
        switch("MinimapRotates", 10, "SetMinimapRotates"),
        switch("DriverView", -46, "SetDriverView"),
    ]
    settings_component = {"type": "ViewSettings",
                          "minimapToggle": p + "/MinimapRotates", "minimapLabel": p + "/MinimapRotates/Label",
                          "driverViewToggle": p + "/DriverView", "driverViewLabel": p + "/DriverView/Label"}
    return obj("View", [rect((445, -110), (240, 150)), settings_component], kids)


def difficulty_settings(settings):
    """How hard the computer drivers race: EASY / MEDIUM / HARD, the chosen one in gold, in a
    column left of the volumes (mirroring the speed units on the right)."""
    p = settings + "/Difficulty"
    kids = [text("Caption", "DIFFICULTY", rect((0, 82), (200, 32)), 20, "center", DIM)]
    for i, (name, label, method) in enumerate([("Easy", "EASY", "UseEasy"), ("Medium", "MEDIUM", "UseMedium"),
                                               ("Hard", "HARD", "UseHard")]):
        kids.append(button(name, label, rect((0, 40 - 50 * i), (160, 44)), method, GREY, 18,
                           component="DifficultySettings", target=p))
    settings_component = {"type": "DifficultySettings", "easyButton": p + "/Easy", "mediumButton": p + "/Medium",
                          "hardButton": p + "/Hard", "chosenColor": GOLD[:3] + [1], "otherColor": GREY}
    return obj("Difficulty", [rect((-445, 130), (200, 200)), settings_component], kids)


def standings_panels(ms, st):
    x0 = 880  # the tables fill the right-hand column beside the garage
    with Under("PlayerStandingsPanel") as p:
        rows, table = [], []
        for i in range(race.RACERS):
            row = "Row %02d" % (i + 1)
            rows.append(obj(row, [rect((0, -31 * i), (380, 29), (0.5, 1))], [
                text("Place", str(i + 1), rect((0, 0), (34, 29), (0, 0.5)), 16, "center", GOLD, True),
                image("Flag", rect((40, 0), (36, 24), (0, 0.5)), WHITE, race.flag(race.RACER_NATIONS[i])),
                text("Name", "", rect((84, 0), (220, 29), (0, 0.5)), 16, "left"),
                text("Points", "0", rect((-6, 0), (70, 29), (1, 0.5)), 17, "right", WHITE, True),
            ]))
            base = p + "/Table/" + row
            table.append({"point_text": base + "/Points", "name_text": base + "/Name", "flag": base + "/Flag"})
        kids = [text("Title", "DRIVER STANDINGS", rect((0, -24), (380, 36), (0.5, 1)), 22, "center", GOLD, True),
                obj("Table", [rect((0, -64), (380, 31 * race.RACERS), (0.5, 1))], rows)]
        st["PlayerStandingsTable"] = table
        ms["playerStandingsPanel"] = p
    drivers = panel("PlayerStandingsPanel", kids, SIDE,
                    r={"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5],
                       "anchoredPosition": [-10, -10], "sizeDelta": [1280 - x0, -100]})
    with Under("TeamStandingsPanel") as p:
        rows, table = [], []
        for i in range(race.TEAMS):
            row = "Row %d" % (i + 1)
            rows.append(obj(row, [rect((0, -56 * i), (380, 50), (0.5, 1))], [
                text("Place", str(i + 1), rect((0, 0), (34, 50), (0, 0.5)), 18, "center", GOLD, True),
                image("Logo", rect((40, 0), (44, 44), (0, 0.5)), WHITE, race.team_logo(i + 1)),
                text("Name", "", rect((94, 0), (210, 50), (0, 0.5)), 17, "left"),
                text("Points", "0", rect((-6, 0), (70, 50), (1, 0.5)), 19, "right", WHITE, True),
            ]))
            base = p + "/Table/" + row
            table.append({"point_text": base + "/Points", "name_text": base + "/Name", "logo": base + "/Logo"})
        kids = [text("Title", "TEAM STANDINGS", rect((0, -24), (380, 36), (0.5, 1)), 22, "center", GOLD, True),
                obj("Table", [rect((0, -64), (380, 56 * race.TEAMS), (0.5, 1))], rows)]
        st["TeamStandingsTable"] = table
        ms["teamStandingPanel"] = p
    teams = panel("TeamStandingsPanel", kids, SIDE,
                  r={"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5],
                     "anchoredPosition": [-10, -10], "sizeDelta": [1280 - x0, -100]})
    return drivers, teams


def dialogs(ms):
    with Under("NotEnoughMoneyDialog") as p:
        money = panel("NotEnoughMoneyDialog", [
            obj("Box", [rect((0, 0), (560, 260)), {"type": "Image", "color": [0.1, 0.11, 0.15, 1],
                                                    "raycastTarget": True}], [
                text("Message", "NOT ENOUGH MONEY", rect((0, -40), (520, 44), (0.5, 1)), 30, "center", RED, True),
                text("Hint", "Race again: prize money, sponsor and partners pay after every Grand Prix.",
                     rect((0, -100), (500, 60), (0.5, 1)), 17, "center", DIM),
                button("Ok", "OK", rect((0, 40), (200, 56), (0.5, 0)), "NotEnoughMoneyDialogOkButton"),
            ])], [0, 0, 0, 0.6])
        ms["notEnoughMoneyDialogPanel"] = p
    with Under("DialogPanel") as p:
        reset = panel("DialogPanel", [
            obj("Box", [rect((0, 0), (600, 280)), {"type": "Image", "color": [0.1, 0.11, 0.15, 1],
                                                    "raycastTarget": True}], [
                text("Message", "RESET THE WHOLE GAME?", rect((0, -40), (560, 44), (0.5, 1)), 30, "center", RED, True),
                text("Hint", "Your profile, money, sponsor, parts, points and best times are all deleted.",
                     rect((0, -100), (540, 60), (0.5, 1)), 17, "center", DIM),
                button("Yes", "YES, RESET", rect((-130, 40), (220, 56), (0.5, 0)), "DialogYesButton", DANGER),
                button("No", "NO", rect((130, 40), (220, 56), (0.5, 0)), "DialogNoButton"),
            ])], [0, 0, 0, 0.6])
        ms["DialogPanel"] = p
    return money, reset


def progress_panel(ms):
    with Under("ProgressPanel") as p:
        bar = {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": True,
               "interactable": False, "fillRect": p + "/ProgressBar/Fill"}
        kids = [
            text("Loading", "LOADING...", rect((0, 60), (600, 60)), 40, "center", WHITE, True),
            obj("ProgressBar", [rect((0, -20), (800, 24)), {"type": "Image", "color": [1, 1, 1, 0.15]}, bar],
                [image("Fill", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                "sizeDelta": [0, 0], "pivot": [0, 0.5]}, GOLD)]),
        ]
        ms.update({"ProgressPanel": p, "ProgressBar": p + "/ProgressBar"})
    return panel("ProgressPanel", kids, [0, 0, 0, 1])


# ---------------------------------------------------------------------------------------------
# The garage in 3D


GARAGE_CAMERA_ROTATION = (12, -4, 0)  # (deg) the menu camera's
DISPLAY_CAR_YAW = 200  # (deg) a display car's heading before it turns


def box(name, pos, scale, material_name, rot=None, **extra):
    o = {"name": name, "layer": "Default", "position": list(pos), "scale": list(scale)}
    if rot:
        o["rotation"] = list(rot)
    o["components"] = [{"type": "MeshRenderer", "materials": [material_name]}]
    o.update(extra)
    return o


# The display cars' parts, from the player cars' model files (tools/cars/make_car_models.py),
# placed as the race templates (tools/cars/make_cars.py) place them; origin 0.28 m above the
# floor, where the car stands on its wheels.
DISPLAY_CAR_PARTS = [("Body", "Chassis", (0, 0, 0)), ("Driver", "Driver", (0, 0.30, -0.15)),
                     ("Helmet", "Helmet", (0, 0.52, -0.05)),
                     ("SteeringWheel", "SteeringWheel", (0, 0.36, 0.35))]
DISPLAY_CAR_WHEELS = [("FL", -0.80, 1.55), ("FR", 0.80, 1.55), ("RL", -0.80, -1.45), ("RR", 0.80, -1.45)]
DISPLAY_CAR_HEIGHT = 0.48  # the turntable's top (0.2) and the car's ride height


def display_car(name, body_mat, price, active):
    """The player car's model on the turntable, with its price on a sign over it."""
    del body_mat  # the model carries its livery
    parts = [{"name": part, "layer": "Default", "position": list(pos), "model": "Cars/" + name,
              "modelNode": node} for part, node, pos in DISPLAY_CAR_PARTS]
    for wn, x, z in DISPLAY_CAR_WHEELS:
        parts.append({"name": wn + "_Wheel", "layer": "Default", "position": [x, 0.05, z],
                      "model": "Cars/Wheels", "modelNode": "FrontWheel" if wn[0] == "F" else "RearWheel"})
    # The sign floats over the car on its turning axis, facing the camera (the menu keeps it
    # facing while the car turns): in front of the car it crossed the garage's stat bars, and
    # over the car it is clear of the interface on every screen shape.
    sign = {"name": "PriceSign", "layer": "Default", "position": [0, 1.9 + 0.25 - DISPLAY_CAR_HEIGHT, 0],
            "rotation": [GARAGE_CAMERA_ROTATION[0], GARAGE_CAMERA_ROTATION[1] - DISPLAY_CAR_YAW, 0],
            "components": [{"type": "TextMesh", "text": "FREE" if price == 0 else "$" + format(price, ","),
                            "characterSize": 0.05, "fontSize": 60, "color": GOLD}]}
    parts.append(sign)
    o = {"name": "DisplayCar" + name, "layer": "Default", "position": [0, DISPLAY_CAR_HEIGHT, 0],
         "rotation": [0, DISPLAY_CAR_YAW, 0],
         "components": [], "children": parts}
    if not active:
        o["active"] = False
    return o


def figure(name, pos, suit_mat, rot=(0, 0, 0)):
    """A standing person from boxes; the suit renderer is the object itself."""
    o = box(name, (pos[0], pos[1] + 0.9, pos[2]), (0.45, 0.8, 0.28), mat(suit_mat), rot)
    o["children"] = [
        box("Head", (0, 0.75, 0), (0.5, 0.35, 0.8), mat("Pilot")),
        box("Legs", (0, -0.95, 0), (0.8, 1.1, 0.9), mat(suit_mat)),
    ]
    return o


def pilot_car(floor_at, yaw):
    """The team's driver sitting in a parked car beside the turntable: the object the menu
    dresses in the driver's suit (MenuPilotCar) is the driver, the car is built round it from
    the player's first model, as the display cars are."""
    # The driver's object carries the car's pose, so the car's parts sit round it.
    dx, dy, dz = next(pos for part, _, pos in DISPLAY_CAR_PARTS if part == "Driver")
    a = math.radians(yaw)
    at = [floor_at[0] + dz * math.sin(a), floor_at[1] + 0.28 + dy, floor_at[2] + dz * math.cos(a)]
    model = "Cars/" + CARS[0][0]
    parts = [{"name": part, "layer": "Default", "model": model, "modelNode": node,
              "position": [round(x - dx, 3), round(y - dy, 3), round(z - dz, 3)]}
             for part, node, (x, y, z) in DISPLAY_CAR_PARTS if part != "Driver"]
    for wn, x, z in DISPLAY_CAR_WHEELS:
        parts.append({"name": wn + "_Wheel", "layer": "Default", "model": "Cars/Wheels",
                      "modelNode": "FrontWheel" if wn[0] == "F" else "RearWheel",
                      "position": [x - dx, round(0.05 - dy, 3), round(z - dz, 3)]})
    return {"name": "MenuPilotCar", "layer": "Default", "model": model, "modelNode": "Driver",
            "position": [round(v, 3) for v in at], "rotation": [0, yaw, 0], "children": parts}


def garage(ms):
    kids = [
        box("Floor", (0, -0.05, 0), (30, 0.1, 30), mat("Floor")),
        box("Turntable", (0, 0.1, 0), (6.5, 0.2, 6.5), mat("Turntable")),
        box("GarageWalls", (0, 3, 9), (30, 6, 0.3), mat("Garage")),
        box("SideWall", (-10, 3, 0), (0.3, 6, 20), mat("Garage")),
        # The garage is closed all round, so a camera turned round the car never looks into
        # the dark: the far side, the front behind the menu camera and a roof too thin to cast
        # a shadow over the floor.
        box("FarWall", (10, 3, 0), (0.3, 6, 20), mat("Garage")),
        box("FrontWall", (0, 3, -10), (20, 6, 0.3), mat("Garage")),
        box("Roof", (0, 6, 0), (20, 0.2, 20), mat("Garage")),
    ]
    cars = []
    for i, (name, resource, price, _) in enumerate(CARS):
        kids.append(display_car(name, "Car" + name, price, i == 0))
        cars.append({"name": name, "car": "/Garage/DisplayCar" + name, "resourceName": resource,
                     "price": price, "unlocked": price == 0})
    kids += [
        figure("MenuPilot1", (-5.5, 0, 3.5), "Pilot", (0, 160, 0)),
        figure("MenuPilot2", (-6.6, 0, 4.4), "Pilot", (0, 150, 0)),
        figure("MenuPilot3", (5.2, 0, 2.5), "Pilot", (0, 210, 0)),
        box("MenuPilot3Helmet", (5.9, 1.05, 2.2), (0.3, 0.3, 0.32), mat("Helmet")),
        pilot_car((-7, 0, -1), 30),
        figure("Crew", (3.6, 0, 5.6), "Crew", (0, 190, 0)),
    ]
    for k in range(1, 5):
        kids.append(figure("Crew%d" % k, (-3.8 + 2.2 * k, 0, 7.2), "Crew", (0, 180, 0)))
    kids.append(box("Garage", (0, 5.4, 8.7), (12, 0.9, 0.1), mat("Garage")))  # the team's banner
    # The model shelf: ten stock car models on the wall and ten in the player's colours below.
    for k in range(1, 11):
        kids.append(box("stockCar%d" % k, (-6 + 1.3 * (k - 1), 3.6, 8.6), (0.3, 0.15, 0.7), mat("StockCar")))
        kids.append(box("StockCar%dplayer" % k, (-6 + 1.3 * (k - 1), 2.8, 8.6), (0.3, 0.15, 0.7), mat("StockCar")))
    ms["menuCars"] = cars
    liveries = {"MenuPilot1": "/Garage/MenuPilot1", "MenuPilot2": "/Garage/MenuPilot2",
                "MenuPilot3": "/Garage/MenuPilot3", "MenuPilot3Helmet": "/Garage/MenuPilot3Helmet",
                "MenuPilotCar": "/Garage/MenuPilotCar", "Crew": "/Garage/Crew", "Garage": "/Garage/Garage"}
    for k in range(1, 5):
        liveries["Crew%d" % k] = "/Garage/Crew%d" % k
    for k in range(1, 11):
        liveries["stockCar%d" % k] = "/Garage/stockCar%d" % k
        liveries["StockCar%dplayer" % k] = "/Garage/StockCar%dplayer" % k
    ms.update(liveries)
    for field, kind in (("Pilot_Textures", "Pilot"), ("Crew_Textures", "Crew"), ("Garage_Textures", "Garage"),
                        ("Helmet_Textures", "Helmet"), ("Stockcar1Textures", "StockCar")):
        ms[field] = [tex("Textures/%s%d" % (kind, k)) for k in range(1, 5)]
    # The display cars in the signed sponsor's livery: the pictures the car generator lays out
    # for the player cars' models.
    ms["DisplayCar_Textures"] = ["Cars/Liveries/Sponsor%d" % k for k in range(1, 5)]
    # Any team's livery can be shown on them too: team K's first car is opponent 2K - 1, and
    # every car model lays its livery out alike.
    ms["TeamCar_Models"] = ["Cars/Opponent%d" % (2 * k - 1) for k in range(1, race.TEAMS + 1)]
    return {"name": "Garage", "layer": "Default", "components": [], "children": kids}


# ---------------------------------------------------------------------------------------------


def menu_scene():
    ms = {"type": "MenuScript", "menuState": 4, "shouldRotateCar": True,
          "MainSponsorFirstPayment": SIGNING_FEE, "MainSponsorPaymentPerRace": SPONSOR_PER_RACE,
          "linksResource": "Settings/Links"}
    ms.update(STAFF)
    ms.update(PARTNERS)
    ms.update(STAT_START)
    ds = {"type": "DisplayScreen"}
    dr = {"type": "DriversScreen"}
    rts = {"type": "Menu_RaceTypeSelection", "raceType": 1, "laps": 3, "opponents": 17, "maxOpponents": 17}
    st = {"type": "StandingsMenu", "RacerNumber": race.RACERS,
          "RacerNames": race.RACER_NAMES,
          "RacerFlags": [race.flag(n) for n in race.RACER_NATIONS],
          "PlayerFlags": [race.flag(i) for i in range(len(race.NATIONS))],
          "TeamNames": [t[0] for t in race.TEAM_LIVERIES],
          "SponsorLogos": [race.team_logo(k) for k in range(1, race.TEAMS + 1)],
          "PlayerSponsorLogos": ["UI/Logos/" + s[0] for s in race.SPONSORS]}

    garage_root = garage(ms)
    drivers, teams = standings_panels(ms, st)
    money_dialog, reset_dialog = dialogs(ms)
    canvas_kids = [
        main_panel(ms),
        car_selection_panel(ms),
        drivers,
        teams,
        track_panel(ms, rts),
        settings_panel(ms),
        controls_panel(ms),
        display_panel(ms, ds),
        profile_panel(ms),
        drivers_panel(ms, dr),
        sponsor_panel(ms),
        part_panel(ms, "Tire", "tiresPanel", "TIRES", [
            "Road compound.\nBRAKING +5  HANDLING +5",
            "Grooved racing compound.\nBRAKING +10  HANDLING +10",
            "Slick qualifying compound.\nBRAKING +15  HANDLING +15"]),
        part_panel(ms, "Engine", "enginePanel", "ENGINES", [
            ("Sharper mapping.\nTOP SPEED +5  ACCELERATION +5\nRace top speed +{speed}", 50),
            ("Works engine.\nTOP SPEED +10  ACCELERATION +10\nRace top speed +{speed}", 50),
            "The factory's next engine.\nNot on sale yet."]),
        part_panel(ms, "Wing", "wingsPanel", "WINGS", [
            "Carbon endplates.", "High-downforce profile.", "Twin-element works wing."]),
        amounts_panel(ms, "StaffPanel", "staffPanel", "STAFF", [
            ("TECHNICAL DIRECTOR", "TechnicalDirector_Text", "Runs the car's development and set-up"),
            ("COMMERCIAL MANAGER", "CommercialManager_Text", "Looks after the sponsor and the partners"),
            ("CHIEF DESIGNER", "ChiefDesigner_Text", "Designs the parts you buy"),
            ("DOCTOR", "Doctor_Text", "Keeps the driver fit for every Grand Prix"),
        ], "Your staff is paid after every race."),
        amounts_panel(ms, "PartnersPanel", "partnersPanel", "PARTNERS", [
            ("ENGINE COVER", "EngineCover_Text", "The biggest space on the car"),
            ("SIDE PODS", "SidePods_Text", "Both sides of the car"),
            ("FRONT WING", "FrontWing_Text", "Seen in every on-board shot"),
            ("REAR WING", "RearWing_Text", "Seen by everybody behind you"),
        ], "Your partners pay after every race."),
        money_dialog,
        reset_dialog,
        progress_panel(ms),
    ]
    tracks = []
    for i, (name, scene, weather, first, laps, record, _, _) in enumerate(TRACKS, start=1):
        tracks.append({
            "trackName": name, "trackImage": tex(track_picture(i, scene)), "trackMap": tex("Tracks/Map_" + scene),
            "weatherImage": tex("Weather/" + weather), "sceneName": scene, "weatherText": weather.upper(),
            "firstGranprix": first, "numberofLaps": laps, "circuitLenght": track_length(scene),
            "lapRecord": record, "played": False, "locked": i > 1,
        })
    ms["raceTracks"] = tracks

    canvas = obj("Canvas", [rect(stretch=True),
                            {"type": "Canvas", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                             "screenMatchMode": CANVAS_EXPAND, "matchWidthOrHeight": 0.5}], canvas_kids)
    camera = {"name": "MainCamera", "layer": "Default", "position": [0.6, 2.4, -7.5],
              "rotation": list(GARAGE_CAMERA_ROTATION),
              "components": [{"type": "Camera", "fieldOfView": 50, "clearFlags": 2,
                              "backgroundColor": [0.08, 0.09, 0.12, 1]}]}
    sun = {"name": "Sun", "layer": "Default", "rotation": [50, -30, 0],
           "components": [{"type": "Light", "intensity": 1.1}]}
    return [
        {"name": "Menu", "layer": "Default", "components": [ms, rts, ds, dr]},
        {"name": "SoundManager", "layer": "Default",
         "components": [{"type": "AudioSource", "playOnAwake": False}, SOUND]},
        {"name": "StandingsMenu", "layer": "Default", "components": [st]},
        camera,
        sun,
        garage_root,
        canvas,
    ]


def main():
    write_resources()
    doc = menu_scene()
    with open(os.path.join(CONTENT, "scenes", "Menu.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump({"objects": doc}, f, indent=1)
        f.write("\n")
    os.makedirs(os.path.join(CONTENT, "resources", "Settings"), exist_ok=True)
    # No addresses are shipped: a link's button shows once its address is set here.
    links = {"facebook": "", "twitter": "", "moregames": ""}
    with open(os.path.join(CONTENT, "resources", "Settings", "Links.json"), "w", encoding="utf-8",
              newline="\n") as f:
        json.dump(links, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
