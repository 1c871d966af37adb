#!/usr/bin/env python3
"""Writes the race screen of the track scenes: content/resources/UI/RaceScreen.json (the HUD,
the seven panels, the loading screen and the championship tables, laid out on a 1280x720
canvas) and the flag and logo pictures under content/resources/UI/.

Deterministic: the same script gives the same files byte for byte. Run it from anywhere:
    python3 tools/ui/make_race_screen.py
"""
import json
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "resources", "UI"))
ROOT = "/RaceUI"  # path of the template's root; every reference starts here

RACERS = 18
TEAMS = 9

# ---------------------------------------------------------------------------------------------
# The championship's authored amounts.

# Points by finishing position: a win is worth a lot, but every place down to 12th still scores
# so a midfield car has something to fight for all season.
REWARD_POINTS = [30, 24, 20, 17, 15, 13, 11, 9, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0]
# Prize money by finishing position ($). With the menu's sponsor, partner and staff amounts
# (tools/menu/make_menu.py) the fixed lines of a race net +1,200, so a race pays its prize plus
# 1,200 less a repair bill of 0 to 1,200: a win nets about 15,600, 9th about 4,100, and even the
# last place with the worst repair bill keeps 300. A first race from the back of the grid
# costs a new player nothing, and the garage is paid for by results (the purchase order is laid
# out beside the part prices in tools/menu/make_menu.py).
PRIZES = [15000, 11000, 9000, 7500, 6500, 5600, 4800, 4100, 3500, 3000, 2600, 2200, 1800, 1500,
          1200, 900, 600, 300]
REPAIRS = [0, 300, 600, 900, 1200]  # one is drawn at random each race ($)
TV_RIGHTS = 2000
TIRES = 1000
TRAVEL = 700
OTHER = 300

# Championship racers 1 to 17 and the player's placeholder, replaced by the profile's name.
RACER_NAMES = [
    "Marek Vollan", "Teodor Brask", "Ines Calloway", "Ruben Astaire", "Kasimir Lund",
    "Oskar Delacroix-Hale", "Yuki Moravec", "Felipe Arandt", "Noor Castellane", "Hugo Stenmark",
    "Dario Kessling", "Emil Varga-Roth", "Lionel Ashcombe", "Santiago Morrow", "Pieter Halvorsen",
    "Anton Rezzonico", "Jonah Whitlock", "You",
]
# Team K is racers 2K-1 and 2K, in the liveries of the car templates; team 9 is the player's.
TEAM_LIVERIES = [
    ("Crimson Racing", (200, 15, 20), (255, 255, 255)),
    ("Silver Arrow GP", (184, 189, 199), (0, 158, 153)),
    ("Navy Motorsport", (13, 26, 102), (242, 204, 26)),
    ("Papaya Works", (255, 128, 13), (26, 77, 179)),
    ("Racing Green", (5, 92, 51), (217, 217, 204)),
    ("Sky Speed", (77, 158, 242), (255, 255, 255)),
    ("Violet Dynamics", (102, 31, 153), (242, 191, 217)),
    ("Graphite F1", (41, 41, 46), (242, 51, 51)),
    ("Paddock Team", (250, 214, 26), (20, 20, 26)),
]
# The nation options of the profile, in drop-down order; "Nation" indexes this list.
NATIONS = [
    ("Germany", ("h", [(0, 0, 0), (221, 0, 0), (255, 206, 0)])),
    ("France", ("v", [(0, 85, 164), (255, 255, 255), (239, 65, 53)])),
    ("Italy", ("v", [(0, 146, 70), (255, 255, 255), (206, 43, 55)])),
    ("Spain", ("h", [(170, 21, 27), (241, 191, 0), (241, 191, 0), (170, 21, 27)])),
    ("Netherlands", ("h", [(174, 28, 40), (255, 255, 255), (33, 70, 139)])),
    ("Belgium", ("v", [(0, 0, 0), (253, 218, 36), (239, 51, 64)])),
    ("Austria", ("h", [(200, 16, 46), (255, 255, 255), (200, 16, 46)])),
    ("Ireland", ("v", [(22, 155, 98), (255, 255, 255), (255, 136, 62)])),
    ("Japan", ("disc", [(255, 255, 255), (188, 0, 45)])),
    ("Finland", ("cross", [(255, 255, 255), (0, 47, 108)])),
    ("Sweden", ("cross", [(0, 106, 167), (254, 204, 0)])),
    ("Switzerland", ("swiss", [(218, 41, 28), (255, 255, 255)])),
]
# Flags of the computer racers 1 to 17 (indexes into NATIONS); racer 18 shows the player's.
RACER_NATIONS = [0, 1, 2, 3, 4, 1, 8, 3, 5, 10, 2, 6, 7, 3, 4, 11, 9, 0]
# The four sponsors the player can sign, in sponsor order 1 to 4.
SPONSORS = [
    ("Sponsor1", (20, 90, 200), (255, 255, 255)),
    ("Sponsor2", (220, 30, 30), (255, 220, 0)),
    ("Sponsor3", (20, 20, 20), (0, 200, 120)),
    ("Sponsor4", (255, 140, 0), (40, 40, 40)),
]

WHITE = [1, 1, 1, 1]
DIM = [0.75, 0.78, 0.82, 1]
GOLD = [1, 0.8, 0.2, 1]
PANEL = [0.05, 0.06, 0.09, 0.86]
BUTTON = [0.16, 0.34, 0.72, 1]

# ---------------------------------------------------------------------------------------------
# Pictures


def png(width, height, pixel):
    """A PNG of pixel(x, y) -> (r, g, b, a), rows written top first as the format wants."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def flag_pixel(kind, colours, w, h):
    def px(x, y):
        if kind == "h":
            c = colours[min(len(colours) - 1, y * len(colours) // h)]
        elif kind == "v":
            c = colours[min(len(colours) - 1, x * len(colours) // w)]
        elif kind == "disc":
            dx, dy = x - w / 2 + 0.5, y - h / 2 + 0.5
            c = colours[1] if dx * dx + dy * dy <= (h * 0.3) ** 2 else colours[0]
        elif kind == "cross":
            on = abs(x - w * 0.36) < h * 0.1 or abs(y - h / 2 + 0.5) < h * 0.1
            c = colours[1] if on else colours[0]
        else:  # swiss
            cx, cy = x - w / 2 + 0.5, y - h / 2 + 0.5
            arm, width = h * 0.3, h * 0.1
            on = (abs(cx) < width and abs(cy) < arm) or (abs(cy) < width and abs(cx) < arm)
            c = colours[1] if on else colours[0]
        return (*c, 255)
    return px


def logo_pixel(main, accent, size):
    def px(x, y):
        dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
        r = (dx * dx + dy * dy) ** 0.5
        if r > size * 0.48:
            return (0, 0, 0, 0)
        if r > size * 0.40:
            return (*accent, 255)
        # A slanted stripe through the emblem, like a speed mark.
        if abs(dx + dy * 0.5) < size * 0.08:
            return (*accent, 255)
        return (*main, 255)
    return px


def ring_pixel(size, inner, outer, colour, alpha):
    def px(x, y):
        dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
        r = (dx * dx + dy * dy) ** 0.5 / size
        return (*colour, alpha) if inner <= r <= outer else (0, 0, 0, 0)
    return px


def write_pictures():
    files = {}
    for name, (kind, colours) in NATIONS:
        files["Flags/" + name] = png(48, 32, flag_pixel(kind, colours, 48, 32))
    for k, (_, main, accent) in enumerate(TEAM_LIVERIES, start=1):
        files["Logos/Team%d" % k] = png(48, 48, logo_pixel(main, accent, 48))
    for name, main, accent in SPONSORS:
        files["Logos/" + name] = png(48, 48, logo_pixel(main, accent, 48))
    # The rev counter: a dark disc behind a white ring that the HUD fills and tints.
    files["Hud/Dial"] = png(128, 128, ring_pixel(128, 0.0, 0.49, (10, 12, 18), 170))
    files["Hud/RevRing"] = png(128, 128, ring_pixel(128, 0.38, 0.48, (255, 255, 255), 255))
    for rel, data in files.items():
        path = os.path.join(OUT, rel + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def flag(i):
    return "UI/Flags/" + NATIONS[i][0]


def team_logo(k):
    return "UI/Logos/Team%d" % k


# ---------------------------------------------------------------------------------------------
# Objects


def rect(pos=(0, 0), size=(100, 30), anchor=(0.5, 0.5), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    r.update({"anchorMin": list(anchor), "anchorMax": list(anchor),
              "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos),
              "sizeDelta": list(size)})
    return r


def obj(name, components=None, children=None, active=True, layer="UI"):
    o = {"name": name, "layer": layer}
    if not active:
        o["active"] = False
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


# The canvas's screen match mode "Expand": on a screen of another shape the canvas grows past
# 1280x720 instead of shrinking below it, so a layout made for 1280x720 fits 4:3 and 21:9 too.
CANVAS_EXPAND = 1

ALIGN = {"left": 3, "center": 4, "right": 5, "upperleft": 0, "uppercenter": 1}


def text(name, value, r, size=20, align="left", color=None, bold=False):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": ALIGN[align],
         "color": color or WHITE, "raycastTarget": False}
    if bold:
        t["font"] = "DejaVuSans-Bold"
    return obj(name, [r, t])


def image(name, r, color=None, sprite=None, children=None, raycast=False, active=True, extra=None):
    i = {"type": "Image", "color": color or WHITE, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
        i["preserveAspect"] = True
    return obj(name, [r, i] + (extra or []), children, active)


def call(method):
    return {"target": ROOT, "component": "RaceUI", "method": method}


def button(name, label, r, method=None, color=None, size=22):
    """`method` is a handler name, or a list of them called in that order."""
    b = {"type": "Button"}
    if method:
        methods = method if isinstance(method, list) else [method]
        b["onClick"] = [call(m) for m in methods]
    img = {"type": "Image", "color": color or BUTTON}
    return obj(name, [r, img, b], [text("Label", label, rect(stretch=True), size, "center", bold=True)])


def drive_button(name, label, r, color):
    """A held driving control: its value ramps while pressed."""
    img = {"type": "Image", "color": color}
    return obj(name, [r, img, {"type": "UIButton"}],
               [text("Label", label, rect(stretch=True), 22, "center", bold=True)])


def path(*names):
    return "/".join([ROOT, "Canvas"] + list(names))


def title(label):
    return text("Title", label, rect((0, -40), (900, 60), (0.5, 1)), 40, "center", GOLD, True)


def panel(name, children, active=False, components=None):
    backdrop = {"type": "Image", "color": PANEL, "raycastTarget": True}
    return obj(name, [rect(stretch=True), backdrop] + (components or []), children, active)


# ---------------------------------------------------------------------------------------------
# The race panel (the HUD)

def race_panel(ui):
    kids = []
    top_left = (0, 1)
    kids.append(text("Rank", "", rect((24, -20), (260, 44), top_left), 34, "left", WHITE, True))
    kids.append(text("Lap", "", rect((24, -66), (260, 34), top_left), 26, "left"))
    kids.append(text("CurrentLapTime", "", rect((24, -102), (300, 30), top_left), 22, "left"))
    kids.append(text("TotalTime", "", rect((24, -132), (300, 30), top_left), 22, "left"))
    top_right = (1, 1)
    kids.append(text("PreviousLapTime", "", rect((-110, -20), (280, 30), top_right), 22, "right"))
    kids.append(text("BestLapTime", "", rect((-110, -50), (280, 30), top_right), 22, "right", GOLD))
    kids.append(text("WrongWay", "", rect((0, 120), (600, 60), (0.5, 0.5)), 44, "center",
                     [1, 0.2, 0.2, 1], True))
    kids.append(text("RaceInfo", "", rect((0, -150), (900, 44), (0.5, 1)), 30, "center", GOLD, True))
    kids.append(text("Countdown", "", rect((0, 40), (1000, 120), (0.5, 0.5)), 72, "center", WHITE, True))

    # In-race standings down the left edge.
    lines = []
    for i in range(RACERS):
        lines.append(text("Line %02d" % (i + 1), "", rect((0, -19 * i), (300, 19), (0, 1)), 14, "left"))
    kids.append(obj("RaceStandings", [rect((24, -170), (300, 19 * RACERS), (0, 1))], lines))

    # Rev counter: the ring, the needle marker, speed and gear.
    taco = [
        image("Dial", rect(stretch=True), WHITE, "UI/Hud/Dial"),
        image("RevRing", rect(stretch=True), [0.2, 0.9, 0.3, 1], "UI/Hud/RevRing"),
        obj("Needle", [rect((0, 0), (6, 6), (0.5, 0.5))]),
        text("Speed", "0", rect((0, 18), (180, 60), (0.5, 0.5)), 48, "center", WHITE, True),
        # The readout's default figure is twice the speed and has no unit; the HUD writes the
        # unit here only when it shows the true speed.
        text("Unit", "", rect((0, -18), (180, 24), (0.5, 0.5)), 18, "center", DIM),
        text("Gear", "1", rect((0, -52), (80, 40), (0.5, 0.5)), 32, "center", GOLD, True),
    ]
    kids.append(obj("Tacometer", [rect((-40, 230), (210, 210), (1, 0), (1, 0))], taco))

    # Screen buttons. Their handlers are added at run time by the HUD, the player input and the
    # camera switcher, so they carry no bound calls.
    kids.append(button("Pause_UI", "II", rect((-20, -20), (70, 70), (1, 1)), None, [0, 0, 0, 0.5], 28))
    kids.append(button("Camera_UI", "CAM", rect((-20, -100), (70, 50), (1, 1)), None, [0, 0, 0, 0.5], 16))
    kids.append(button("Respawn_UI", "RESET", rect((-20, -160), (70, 50), (1, 1)), None, [0, 0, 0, 0.5], 14))

    touch = [
        drive_button("TurnLeft", "<", rect((30, 30), (150, 150), (0, 0)), [1, 1, 1, 0.25]),
        drive_button("TurnRight", ">", rect((200, 30), (150, 150), (0, 0)), [1, 1, 1, 0.25]),
        drive_button("Brake_UI", "BRAKE", rect((-290, 30), (140, 110), (1, 0)), [0.9, 0.2, 0.2, 0.35]),
        drive_button("Accelerate_UI", "GAS", rect((-30, 30), (140, 150), (1, 0)), [0.2, 0.9, 0.3, 0.35]),
        drive_button("Nitro_UI", "NITRO", rect((-290, 160), (140, 60), (1, 0)), [0.2, 0.6, 1, 0.35]),
    ]
    kids.append(obj("TouchPanel", [rect(stretch=True)], touch))
    tilt = [
        drive_button("Brake_UI", "BRAKE", rect((30, 30), (200, 150), (0, 0)), [0.9, 0.2, 0.2, 0.35]),
        drive_button("Accelerate_UI", "GAS", rect((-30, 30), (200, 150), (1, 0)), [0.2, 0.9, 0.3, 0.35]),
        drive_button("Nitro_UI", "NITRO", rect((-250, 30), (140, 60), (1, 0)), [0.2, 0.6, 1, 0.35]),
    ]
    kids.append(obj("TiltPanel", [rect(stretch=True)], tilt, active=False))

    kids.extend(live_timing(ui))

    p = path("RacePanel")
    ui.update({
        "racePanel": p,
        "rank": p + "/Rank", "lap": p + "/Lap", "currentLapTime": p + "/CurrentLapTime",
        "totalTime": p + "/TotalTime", "previousLapTime": p + "/PreviousLapTime",
        "bestLapTime": p + "/BestLapTime", "wrongwayText": p + "/WrongWay",
        "raceInfo": p + "/RaceInfo", "countdown": p + "/Countdown",
        "currentSpeed": p + "/Tacometer/Speed", "speedUnit": p + "/Tacometer/Unit",
        "currentGear": p + "/Tacometer/Gear",
        "needle": p + "/Tacometer/Needle", "CircleImage": p + "/Tacometer/RevRing",
        "Tacometer": p + "/Tacometer",
        "start": [0.2, 0.9, 0.3, 1], "end": [1, 0.15, 0.1, 1],
    })
    return obj("RacePanel", [rect(stretch=True)], kids)


def live_timing(ui):
    """The minimap under the lap records, the delta at the top centre and the gaps beside the
    position. Their shapes are drawn by the HUD every frame."""
    p = path("RacePanel")
    shape = {"type": "VectorShape", "color": WHITE, "raycastTarget": False}
    kids = [
        image("Minimap", rect((-110, -86), (180, 180), (1, 1)), [0, 0, 0, 0.35],
              extra=None, children=[obj("Track", [rect(stretch=True), shape])]),
        obj("DeltaArrow", [rect((-70, -28), (30, 30), (0.5, 1)), shape]),
        text("Delta", "", rect((20, -20), (150, 44), (0.5, 1)), 34, "left", WHITE, True),
        text("GapAhead", "", rect((250, -22), (180, 22), (0, 1)), 16, "left"),
        text("GapBehind", "", rect((250, -44), (180, 22), (0, 1)), 16, "left", DIM),
    ]
    ui.update({"minimap": p + "/Minimap/Track", "delta": p + "/Delta", "deltaArrow": p + "/DeltaArrow",
               "gapAhead": p + "/GapAhead", "gapBehind": p + "/GapBehind"})
    return kids


# ---------------------------------------------------------------------------------------------
# Post-race panels

def pause_panel(ui):
    kids = [
        title("PAUSED"),
        button("Resume", "RESUME", rect((0, 80), (320, 64)), "PauseResume"),
        button("Restart", "RESTART", rect((0, 0), (320, 64)), "Restart"),
        button("Exit", "EXIT", rect((0, -80), (320, 64)), "Exit", [0.55, 0.15, 0.15, 1]),
    ]
    ui["pausePanel"] = path("PausePanel")
    return panel("PausePanel", kids)


def results_panel(ui):
    row_h = 28
    rows = []
    standings = []
    for i in range(RACERS):
        y = -row_h * i
        row = "Row %02d" % (i + 1)
        rows.append(obj(row, [rect((0, y), (900, row_h), (0.5, 1))], [
            text("Pos", "", rect((0, 0), (80, row_h), (0, 0.5)), 18, "center", GOLD, True),
            text("Name", "", rect((100, 0), (520, row_h), (0, 0.5)), 18, "left"),
            text("Time", "", rect((-10, 0), (260, row_h), (1, 0.5)), 18, "right"),
        ]))
        base = path("ResultsPanel", "Table", row)
        standings.append({
            "racePanelRank": path("RacePanel", "RaceStandings", "Line %02d" % (i + 1)),
            "pos": base + "/Pos", "name": base + "/Name", "time": base + "/Time",
        })
    header = obj("Header", [rect((0, -90), (900, 26), (0.5, 1))], [
        text("Pos", "POS", rect((0, 0), (80, 26), (0, 0.5)), 16, "center", DIM),
        text("Name", "DRIVER", rect((100, 0), (520, 26), (0, 0.5)), 16, "left", DIM),
        text("Time", "TIME", rect((-10, 0), (260, 26), (1, 0.5)), 16, "right", DIM),
    ])
    kids = [
        title("RACE RESULTS"),
        header,
        obj("Table", [rect((0, -120), (900, row_h * RACERS), (0.5, 1))], rows),
        button("Next", "NEXT", rect((-40, 30), (220, 56), (1, 0)), "NextToFinance"),
        # Straight to the driver standings, but through the finance step, where the race's
        # points are awarded: a way past it would leave the played track without them.
        button("DriverStandings", "STANDINGS", rect((-280, 30), (220, 56), (1, 0)),
               ["NextToFinance", "NextToPlayerStandings"]),
        button("Restart", "RESTART", rect((40, 30), (220, 56), (0, 0)), "Restart"),
        button("Exit", "EXIT", rect((280, 30), (220, 56), (0, 0)), "Exit", [0.55, 0.15, 0.15, 1]),
        telemetry_button(),
    ]
    kids.append(lap_record_line(ui))
    kids += save_replay_button()
    ui["resultsPanel"] = path("ResultsPanel")
    ui["raceStandings"] = standings
    return panel("ResultsPanel", kids)


def telemetry_button():
    """The results panel's way to the telemetry page, between the left and right buttons."""
    return button("Telemetry", "TELEMETRY", rect((0, 30), (220, 56), (0.5, 0)), "ToTelemetry")


def save_replay_button():
    """In the top right corner, beside the title (the table and the row of buttons fill the
    rest): writes the race as a replay file; the line over it says where it went."""
    here = path("ResultsPanel", "SaveReplay")
    b = button("SaveReplay", "SAVE REPLAY", rect((-20, -28), (160, 48), (1, 1)), size=18)
    b["components"].append({"type": "ReplaySaveButton", "message": path("ResultsPanel", "ReplaySavedLine")})
    b["components"][2]["onClick"] = [{"target": here, "component": "ReplaySaveButton", "method": "SaveReplay"}]
    line = text("ReplaySavedLine", "", rect((-20, -4), (1240, 20), (1, 1)), 14, "right", GOLD)
    return [b, line]


def telemetry_panel(ui):
    """The chart of the best and the last lap, over the results; BACK returns to them."""
    kids = [
        title("TELEMETRY"),
        image("Chart", rect((0, -90), (1100, 520), (0.5, 1))),
        button("Back", "BACK", rect((0, 30), (220, 56), (0.5, 0)), "BackFromTelemetry"),
    ]
    ui["telemetryPanel"] = path("TelemetryPanel")
    ui["telemetryChart"] = path("TelemetryPanel", "Chart")
    return panel("TelemetryPanel", kids)


def lap_record_line(ui):
    """Over the TELEMETRY button: where the race's best lap went in the player's records."""
    ui["lapRecordLine"] = path("ResultsPanel", "LapRecordLine")
    return text("LapRecordLine", "", rect((0, 84), (270, 30), (0.5, 0)), 14, "center", GOLD)


FINANCE_LINES = [
    ("RaceRevenue", "Prize money"), ("TVRights", "TV rights"), ("Sponsor", "Sponsors and partners"),
    ("Tires", "Tires"), ("Repair", "Repairs"), ("Staff", "Staff"), ("Travel", "Travel"),
    ("Other", "Other costs"), ("Total", "TOTAL"),
]


def finance_panel(ui):
    rows = []
    for i, (field, label) in enumerate(FINANCE_LINES):
        y = -48 * i - (20 if field == "Total" else 0)
        bold = field == "Total"
        rows.append(obj(field + "Line", [rect((0, y), (700, 44), (0.5, 1))], [
            text("Label", label, rect((0, 0), (420, 44), (0, 0.5)), 24, "left", DIM if not bold else GOLD, bold),
            text(field, "", rect((0, 0), (260, 44), (1, 0.5)), 26, "right", WHITE, True),
        ]))
        ui[field] = path("FinancePanel", "Lines", field + "Line", field)
    kids = [
        title("RACE FINANCE"),
        obj("Lines", [rect((0, -110), (700, 48 * len(FINANCE_LINES) + 20), (0.5, 1))], rows),
        button("Next", "NEXT", rect((-40, 30), (220, 56), (1, 0)), "NextToPlayerStandings"),
    ]
    ui["financePanel"] = path("FinancePanel")
    ui.update({"RaceRevenueAmounts": PRIZES, "RepairAmounts": REPAIRS, "TVRgihts_Amount": TV_RIGHTS,
               "Tires_Amount": TIRES, "Travel_Amount": TRAVEL, "Other_Amount": OTHER})
    return panel("FinancePanel", kids)


def player_standings_panel(ui, st):
    rows = []
    table = []
    per_col = RACERS // 2
    for i in range(RACERS):
        col, line = divmod(i, per_col)
        x = -300 + 600 * col
        y = -52 * line
        row = "Row %02d" % (i + 1)
        rows.append(obj(row, [rect((x, y), (560, 46), (0.5, 1))], [
            text("Place", str(i + 1), rect((0, 0), (44, 46), (0, 0.5)), 20, "center", GOLD, True),
            image("Flag", rect((52, 0), (54, 36), (0, 0.5)), WHITE, flag(RACER_NATIONS[i])),
            text("Name", "", rect((118, 0), (330, 46), (0, 0.5)), 20, "left"),
            text("Points", "0", rect((-6, 0), (100, 46), (1, 0.5)), 22, "right", WHITE, True),
        ]))
        base = path("PlayerStandingsPanel", "Table", row)
        table.append({"point_text": base + "/Points", "name_text": base + "/Name", "flag": base + "/Flag"})
    kids = [
        title("DRIVER STANDINGS"),
        obj("Table", [rect((0, -110), (1160, 52 * per_col), (0.5, 1))], rows),
        button("Next", "NEXT", rect((-40, 30), (220, 56), (1, 0)), "NextToTeamStandings"),
    ]
    ui["playerStandingsPanel"] = path("PlayerStandingsPanel")
    st["PlayerStandingsTable"] = table
    return panel("PlayerStandingsPanel", kids)


def team_standings_panel(ui, st):
    rows = []
    table = []
    for i in range(TEAMS):
        row = "Row %d" % (i + 1)
        rows.append(obj(row, [rect((0, -54 * i), (760, 48), (0.5, 1))], [
            text("Place", str(i + 1), rect((0, 0), (44, 48), (0, 0.5)), 22, "center", GOLD, True),
            image("Logo", rect((56, 0), (44, 44), (0, 0.5)), WHITE, team_logo(i + 1)),
            text("Name", "", rect((116, 0), (480, 48), (0, 0.5)), 22, "left"),
            text("Points", "0", rect((-6, 0), (120, 48), (1, 0.5)), 24, "right", WHITE, True),
        ]))
        base = path("TeamStandingsPanel", "Table", row)
        table.append({"point_text": base + "/Points", "name_text": base + "/Name", "logo": base + "/Logo"})
    kids = [
        title("TEAM STANDINGS"),
        obj("Table", [rect((0, -110), (760, 54 * TEAMS), (0.5, 1))], rows),
        button("Next", "CONTINUE", rect((-40, 30), (220, 56), (1, 0)), "NextToMenu"),
    ]
    ui["teamStandingsPanel"] = path("TeamStandingsPanel")
    st["TeamStandingsTable"] = table
    return panel("TeamStandingsPanel", kids)


def season_finished_panel(ui):
    p = path("SeasonFinishedPanel")
    card = lambda name, x, picture: obj(name, [rect((x, 40), (460, 300), (0.5, 0.5))], [
        image("Backdrop", rect(stretch=True), [1, 1, 1, 0.08]),
        text("Heading", "DRIVER" if name == "Driver" else "TEAM", rect((0, -20), (440, 36), (0.5, 1)), 22, "center", DIM),
        image("Picture", rect((0, -100), (120, 80), (0.5, 1)), WHITE, picture),
        text("Name", "", rect((0, 50), (440, 44), (0.5, 0)), 28, "center", WHITE, True),
        text("Point", "", rect((0, 16), (440, 36), (0.5, 0)), 24, "center", GOLD),
    ])
    season = {
        "type": "SeasonFinished",
        "PlayerFlag": p + "/Driver/Picture", "PlayerNameText": p + "/Driver/Name",
        "PlayerPointText": p + "/Driver/Point",
        "TeamLogo": p + "/Team/Picture", "TeamNameText": p + "/Team/Name", "TeamPointText": p + "/Team/Point",
        "PlayerFlags": [flag(i) for i in range(len(NATIONS))],
        "TeamLogos": ["UI/Logos/" + s[0] for s in SPONSORS],
    }
    kids = [
        title("SEASON FINISHED"),
        card("Driver", -260, flag(0)),
        card("Team", 260, team_logo(TEAMS)),
        button("Next", "NEW SEASON", rect((0, 40), (300, 60), (0.5, 0)), "NextToResetedMenu"),
    ]
    ui["seasonFinishedPanel"] = p
    return panel("SeasonFinishedPanel", kids, components=[season])


def progress_panel(ui):
    bar = {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": True,
           "interactable": False, "fillRect": path("ProgressPanel", "ProgressBar", "Fill")}
    kids = [
        text("Loading", "LOADING...", rect((0, 60), (600, 60), (0.5, 0.5)), 40, "center", WHITE, True),
        obj("ProgressBar", [rect((0, -20), (800, 24), (0.5, 0.5)), {"type": "Image", "color": [1, 1, 1, 0.15]}, bar],
            [image("Fill", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                            "sizeDelta": [0, 0], "pivot": [0, 0.5]}, GOLD)]),
    ]
    ui["ProgressPanel"] = path("ProgressPanel")
    ui["ProgressBar"] = path("ProgressPanel", "ProgressBar")
    backdrop = {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": True}
    return obj("ProgressPanel", [rect(stretch=True), backdrop], kids, active=False)


# ---------------------------------------------------------------------------------------------

def race_screen():
    ui = {"type": "RaceUI"}
    st = {"type": "Standings"}
    canvas_kids = [
        race_panel(ui),
        pause_panel(ui),
        results_panel(ui),
        telemetry_panel(ui),
        finance_panel(ui),
        player_standings_panel(ui, st),
        team_standings_panel(ui, st),
        season_finished_panel(ui),
        progress_panel(ui),
        image("ScreenFade", rect(stretch=True), [0, 0, 0, 1]),
    ]
    ui["screenFade"] = path("ScreenFade")
    ui["fadeSpeed"] = 0.5
    ui["fadeOnStart"] = True
    ui["menuScene"] = "Menu"

    st.update({
        "RewardPoints": REWARD_POINTS,
        "RacerNames": RACER_NAMES,
        "RacerRanks": [0] * RACERS,
        "RacerFlags": [flag(n) for n in RACER_NATIONS],
        "PlayerFlags": [flag(i) for i in range(len(NATIONS))],
        "TeamNames": [t[0] for t in TEAM_LIVERIES],
        "SponsorLogos": [team_logo(k) for k in range(1, TEAMS + 1)],
        "PlayerSponsorLogos": ["UI/Logos/" + s[0] for s in SPONSORS],
    })
    controls = {"type": "MobileControlManager",
                "touchPanel": path("RacePanel", "TouchPanel"), "tiltPanel": path("RacePanel", "TiltPanel")}
    canvas = obj("Canvas", [rect(stretch=True), {"type": "Canvas", "referenceResolution": [1280, 720],
                                                 "screenMatchMode": CANVAS_EXPAND}], canvas_kids)
    # The second speed readout, as text in the 3D world.
    speed3d = obj("3DSpeedText", [{"type": "TextMesh", "text": "", "characterSize": 0.05, "fontSize": 20,
                                   "color": [1, 0.8, 0.2, 1]}], layer="Default")
    # The ui dictionary is finished by the panel builders; the RaceUI fields come last so that
    # their references are all known.
    return {"name": "RaceUI", "components": [ui], "children": [
        obj("Standings", [st], layer="Default"),
        obj("MobileControls", [controls], layer="Default"),
        canvas,
        speed3d,
    ]}


def main():
    os.makedirs(OUT, exist_ok=True)
    write_pictures()
    with open(os.path.join(OUT, "RaceScreen.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(race_screen(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
