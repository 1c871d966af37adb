#!/usr/bin/env python3
"""Writes the game's music as recipes for the engine's clip synthesiser (src/engine/audio/ClipSynth):
content/resources/Audio/MenuMusic.json for the menu and RaceMusic.json for the track scenes. The
engine builds the sound when a scene first asks for it, so the repository holds a few kilobytes of
notes instead of minutes of samples.

Each piece is written from start to end: sections with their own chords, arrangement and tunes,
themes that come back changed, fills and build-ups, so nothing inside a piece is a loop of a few
bars. The piece as a whole loops: its last bars thin out to the texture it starts with, and the
synthesiser crossfades the join.

The race piece keeps to F minor and B flat minor, keys without A or E: the countdown, start and
checkpoint tones are As and Es, and they stand out from the music instead of blending into it.

Deterministic (its own random generator, integer arithmetic): the same script gives the same
files byte for byte. Run it from anywhere:
    python3 tools/music/make_music.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT_DIR = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT_DIR, "content", "resources", "Audio")

STEPS_PER_BAR = 16  # the grid is sixteenth notes
SAMPLE_RATE = 32000  # enough for these voices; a quarter less to build and hold than 44.1 kHz


class Rng:
    """xorshift32: the same numbers on every Python."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]

    def chance(self, percent):
        return self.below(100) < percent


NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def note_name(midi):
    return NAMES[midi % 12] + str(midi // 12 - 1)


MINOR = [0, 2, 3, 5, 7, 8, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]


class Key:
    def __init__(self, tonic, scale):
        self.tonic = tonic  # MIDI number of the tonic in octave 4
        self.scale = scale

    def pitch(self, degree):
        """Scale degree (0 the tonic of octave 4, 7 an octave up, negative below) to MIDI."""
        octave, step = divmod(degree, 7)
        return self.tonic + 12 * octave + self.scale[step]

    def chord(self, root, size=3):
        """The chord on scale degree `root`: its degrees, stacked in thirds."""
        return [root + 2 * i for i in range(size)]


class Track:
    """One voice of the piece: notes on the sixteenth grid, one at a time."""

    def __init__(self, name, layer):
        self.name = name
        self.layer = layer
        self.events = []  # (step, length, pitch or "x", level)

    def add(self, step, length, pitch, level=1.0):
        if length > 0:
            self.events.append((step, length, pitch, level))

    def tokens(self, total):
        """The notes as the synthesiser reads them; a note is cut short where the next begins,
        and of two on one step the first written plays."""
        out = []
        at = 0
        events = sorted(self.events, key=lambda e: e[0])
        onsets = [e[0] for e in events]
        for i, (step, length, pitch, level) in enumerate(events):
            if step < at:
                continue
            if step > at:
                gap = step - at
                out.append("-" if gap == 1 else "-:%d" % gap)
            length = min(length, total - step)
            later = [o for o in onsets[i + 1:i + 8] if o > step]
            if later:
                length = min(length, later[0] - step)
            token = pitch if pitch == "x" else note_name(pitch)
            if length > 1:
                token += ":%d" % length
            if level < 1.0:
                token += "@%.2f" % max(level, 0.05)
            out.append(token)
            at = step + length
        if at < total:
            out.append("-" if total - at == 1 else "-:%d" % (total - at))
        return out


def envelope(attack, decay, sustain, release):
    return {"attack": attack, "decay": decay, "sustain": sustain, "release": release}


def lowpass(cutoff):
    return {"type": "lowpass", "cutoff": cutoff}


def highpass(cutoff):
    return {"type": "highpass", "cutoff": cutoff}


class Section:
    def __init__(self, name, bars, key, chords, energy, **parts):
        self.name = name
        self.bars = bars
        self.key = key
        self.chords = chords  # a scale degree per bar (a list of two for a half-bar change)
        self.energy = energy  # 0 quiet .. 3 full
        self.parts = parts

    def changes_mid_bar(self, bar):
        return isinstance(self.chords[bar % len(self.chords)], list)

    def chord_at(self, bar, half=0):
        c = self.chords[bar % len(self.chords)]
        if isinstance(c, list):
            return c[min(half, len(c) - 1)]
        return c


# ---------------------------------------------------------------------------------------------
# Parts of the arrangement


def pad_voicing(key, degrees, previous, low, high):
    """The chord's notes between low and high, closest to the previous voicing."""
    classes = sorted({key.pitch(d) % 12 for d in degrees})
    candidates = [m for m in range(low, high + 1) if m % 12 in classes]
    best, best_cost = None, None
    for a in candidates:
        for b in candidates:
            if b <= a or b - a > 9:
                continue
            for c in candidates:
                if c <= b or c - b > 9:
                    continue
                if {a % 12, b % 12, c % 12} != set(classes[:3]) and len(classes) >= 3:
                    continue
                v = [a, b, c]
                cost = sum(abs(x - y) for x, y in zip(v, previous)) if previous else abs(b - (low + high) // 2)
                if best_cost is None or cost < best_cost:
                    best, best_cost = v, cost
    return best


def write_pads(tracks, section, start, state, low, high, level):
    for bar in range(section.bars):
        for half in (0, 1):
            degree = section.chord_at(bar, half)
            whole = not section.changes_mid_bar(bar)
            if whole and half == 1:
                continue
            voicing = pad_voicing(section.key, section.key.chord(degree), state.get("pad"), low, high)
            state["pad"] = voicing
            length = STEPS_PER_BAR if whole else STEPS_PER_BAR // 2
            step = start + bar * STEPS_PER_BAR + half * STEPS_PER_BAR // 2
            swell = level * (0.8 + 0.2 * ((bar % 4) / 3.0))
            for i, pitch in enumerate(voicing):
                tracks["pad%d" % (i + 1)].add(step, length, pitch, swell)


def write_bass(tracks, section, start, rng, level, style):
    key = section.key
    for bar in range(section.bars):
        base = start + bar * STEPS_PER_BAR
        root = section.chord_at(bar)
        nxt = section.chord_at(bar + 1) if bar + 1 < section.bars else root
        r = key.pitch(root - 14)  # two octaves down
        if r < 36:
            r += 12
        fifth = key.pitch(root + 4 - 14)
        if fifth < r:
            fifth += 12
        octave = r + 12
        approach = key.pitch(nxt - 14 + (1 if rng.chance(50) else -1))
        if approach < 34:
            approach += 12
        half_change = section.changes_mid_bar(bar)
        if style == "long":
            tracks["bass"].add(base, STEPS_PER_BAR, r, level * 0.9)
        elif style == "pulse":
            for q in range(0, 16, 8):
                tracks["bass"].add(base + q, 6, r, level * (0.95 if q == 0 else 0.8))
        elif style == "eighths":
            pattern = rng.pick([[r, r, octave, r, r, r, octave, r],
                                [r, r, r, fifth, r, r, octave, fifth],
                                [r, octave, r, r, fifth, r, octave, r]])
            if bar % 4 == 3:
                pattern[7] = approach
            for i, p in enumerate(pattern):
                if half_change and i >= 4:
                    p = key.pitch(section.chord_at(bar, 1) - 14)
                    if p < 36:
                        p += 12
                tracks["bass"].add(base + 2 * i, 2, p, level * (1.0 if i % 2 == 0 else 0.78))
        elif style == "drive":
            cells = rng.pick([[0, 3, 6, 8, 10, 11, 14], [0, 2, 3, 6, 8, 11, 12, 14],
                              [0, 3, 4, 6, 8, 10, 12, 14, 15]])
            for i, s in enumerate(cells):
                p = octave if (i % 3 == 2) else r
                if s == cells[-1] and bar % 2 == 1:
                    p = approach
                tracks["bass"].add(base + s, 2 if s % 2 == 0 else 1, p, level * (1.0 if s % 4 == 0 else 0.75))
        elif style == "walk":  # the menu's: root, third, fifth, approach, in quarters
            third = key.pitch(root + 2 - 14)
            if third < r:
                third += 12
            notes = [r, third if rng.chance(50) else fifth, fifth if rng.chance(60) else octave, approach]
            for i, p in enumerate(notes):
                tracks["bass"].add(base + 4 * i, 4 if i < 3 else 3, p, level * (1.0 if i == 0 else 0.8))


ARPS = [
    [0, 1, 2, 3, 2, 1, 0, 1],
    [0, 2, 1, 3, 0, 2, 1, 3],
    [0, 1, 2, 1, 3, 2, 1, 2],
    [3, 2, 1, 0, 1, 2, 3, 2],
    [0, 0, 2, 1, 3, 1, 2, 1],
]


def write_arp(tracks, section, start, rng, level, octave_degree, pattern, every=1):
    """Broken chords in sixteenths (or every `every` steps); without a `pattern` the figure
    changes every four bars."""
    key = section.key
    pat = pattern
    for bar in range(section.bars):
        base = start + bar * STEPS_PER_BAR
        if pattern is None and bar % 4 == 0:
            pat = rng.pick(ARPS)
        for s in range(0, STEPS_PER_BAR, every):
            degree = section.chord_at(bar, 0 if s < 8 else 1)
            tones = key.chord(degree, 3) + [degree + 7]
            idx = pat[(s // every) % len(pat)]
            pitch = key.pitch(tones[idx] + octave_degree)
            accent = 1.0 if s % 4 == 0 else (0.7 if s % 2 == 0 else 0.55)
            tracks["arp"].add(base + s, every, pitch, level * accent)


# Rhythm cells of a lead bar: (onset, length) in sixteenths.
LEAD_CELLS = {
    "race": [
        [(0, 3), (3, 3), (6, 2), (8, 4), (12, 4)],
        [(0, 2), (2, 2), (4, 4), (8, 2), (10, 2), (12, 4)],
        [(0, 6), (6, 2), (8, 6), (14, 2)],
        [(0, 4), (4, 4), (8, 8)],
        [(0, 2), (2, 1), (3, 3), (6, 2), (8, 2), (10, 2), (12, 2), (14, 2)],
        [(2, 2), (4, 2), (6, 2), (8, 8)],
        [(0, 3), (3, 3), (6, 4), (10, 2), (12, 2), (14, 2)],
    ],
    "menu": [
        [(0, 4), (4, 2), (6, 2), (8, 8)],
        [(0, 6), (6, 2), (8, 4), (12, 4)],
        [(0, 8), (8, 4), (12, 4)],
        [(2, 2), (4, 4), (8, 6), (14, 2)],
        [(0, 3), (3, 1), (4, 4), (8, 4), (12, 4)],
    ],
}
ENDINGS = [[(0, 4), (4, 12)], [(0, 2), (2, 2), (4, 12)], [(0, 8)], [(0, 12)]]


def fit(key, degree, chord_degrees, lo, hi):
    """The chord tone nearest `degree` within [lo, hi]."""
    tones = []
    for d in chord_degrees:
        for o in range(-3, 4):
            t = d + 7 * o
            if lo <= t <= hi:
                tones.append(t)
    return min(tones, key=lambda t: (abs(t - degree), t)) if tones else degree


class Motif:
    """A bar-pair of a tune: its rhythm and its steps from note to note."""

    def __init__(self, cells, steps):
        self.cells = cells  # two bars of rhythm cells
        self.steps = steps  # scale steps between successive notes


def make_motif(rng, style):
    cells = [rng.pick(LEAD_CELLS[style]), rng.pick(LEAD_CELLS[style])]
    count = len(cells[0]) + len(cells[1])
    steps = []
    direction = 1
    for i in range(count):
        if rng.chance(25):
            direction = -direction
        steps.append(direction * rng.pick([1, 1, 1, 2, 2, 3]) if rng.chance(85) else 0)
    return Motif(cells, steps)


def vary(rng, motif, how, style):
    """The motif turned upside down, with a new second bar, or with long notes split."""
    if how == "invert":
        return Motif(motif.cells, [-s for s in motif.steps])
    if how == "rhythm":
        cells = [motif.cells[0], rng.pick(LEAD_CELLS[style])]
        steps = (motif.steps * 2)[:len(cells[0]) + len(cells[1])]
        return Motif(cells, steps)
    if how == "ornament":  # split a long note in two
        cells = []
        for cell in motif.cells:
            out = []
            for onset, length in cell:
                if length >= 4 and rng.chance(50):
                    out += [(onset, length // 2), (onset + length // 2, length - length // 2)]
                else:
                    out.append((onset, length))
            cells.append(out)
        count = len(cells[0]) + len(cells[1])
        steps = [motif.steps[i % len(motif.steps)] if i % 3 else 1 for i in range(count)]
        return Motif(cells, steps)
    return motif


def write_tune(track, section, start, rng, motifs, lo, hi, level, style, breathe=True):
    """Plays `motifs` (one per two bars) over the section's chords, each note on a scale step
    from the last and every strong note on a chord tone, with a cadence at each four bars."""
    key = section.key
    degree = (lo + hi) // 2
    for pair in range(section.bars // 2):
        motif = motifs[pair % len(motifs)]
        step_index = 0
        for half in (0, 1):
            bar = pair * 2 + half
            base = start + bar * STEPS_PER_BAR
            cells = motif.cells[half]
            phrase_end = bar % 4 == 3
            if phrase_end and breathe:
                cells = ENDINGS[(pair + bar) % len(ENDINGS)]
            for onset, length in cells:
                chord = key.chord(section.chord_at(bar, 0 if onset < 8 else 1))
                move = motif.steps[step_index % len(motif.steps)]
                step_index += 1
                target = degree + move
                if target > hi or target < lo:
                    target = degree - move
                strong = onset in (0, 8) or length >= 4
                if strong:
                    target = fit(key, target, chord, lo, hi)
                if phrase_end and (onset, length) == cells[-1]:
                    target = fit(key, target, [chord[0], chord[1]], lo, hi)
                degree = max(lo, min(hi, target))
                accent = 1.0 if onset % 4 == 0 else 0.82
                track.add(base + onset, length, key.pitch(degree), level * accent)


def write_drums(tracks, section, start, rng, level, style, fills=True):
    e = section.energy
    for bar in range(section.bars):
        base = start + bar * STEPS_PER_BAR
        last = bar == section.bars - 1
        fill = fills and (last or (bar % 4 == 3 and rng.chance(50)))
        if bar == 0 and e >= 2 and "crash" in tracks:
            tracks["crash"].add(base, STEPS_PER_BAR, "x", level * 0.8)
        # Kick.
        if style == "race":
            kicks = {0: [0], 1: [0, 8], 2: [0, 4, 8, 12], 3: [0, 4, 8, 10, 12]}[e]
            if e >= 2 and bar % 2 == 1:
                kicks = [k for k in kicks if k != 12] + [14]
        else:
            kicks = {0: [], 1: [0, 10], 2: [0, 6, 10], 3: [0, 6, 8, 10]}[e]
        for k in kicks:
            if fill and k >= 12:
                continue
            tracks["kick"].add(base + k, 3, 31, level * (1.0 if k % 8 == 0 else 0.85))  # G1
        # Snare or rim.
        if e >= 2 or (e == 1 and style == "menu"):
            for s in (4, 12):
                if fill and s == 12:
                    continue
                tracks["snare"].add(base + s, 3, "x", level * 0.9)
            if e >= 3 and style == "race":
                for s in (7, 15) if bar % 2 else (10,):
                    tracks["snare"].add(base + s, 1, "x", level * 0.3)
        if fill:
            if style == "race":
                for s in range(12 if not last else 8, 16):
                    tracks["snare"].add(base + s, 1, "x", level * (0.45 + 0.12 * (s - 8) / 2))
            else:
                for s in (12, 14, 15):
                    tracks["snare"].add(base + s, 1, "x", level * 0.6)
        # Hats.
        if e >= 1:
            every = 2 if (e < 3 or style == "menu") else 1
            for s in range(0, STEPS_PER_BAR, every):
                if fill and s >= 12:
                    continue
                on_beat = s % 4 == 0
                off = s % 4 == 2
                v = 0.35 if on_beat else (0.6 if off else 0.28)
                v += 0.04 * rng.below(4)
                tracks["hat"].add(base + s, 1, "x", level * v)
            if e >= 2 and style == "race" and "openhat" in tracks and bar % 2 == 1 and not fill:
                tracks["openhat"].add(base + 14, 2, "x", level * 0.45)


# ---------------------------------------------------------------------------------------------
# The pieces


def race_piece():
    rng = Rng(1207)
    f_minor = Key(65, MINOR)       # F4
    bb_minor = Key(58 + 12, MINOR)  # Bb4
    bpm = 144
    layers = {
        "kick": {"wave": "sine", "gain": 0.95, "pitchDrop": {"ratio": 3.5, "time": 0.025},
                 "envelope": envelope(0.001, 0.22, 0, 0.02)},
        "snare": {"wave": "noise", "seed": 71, "gain": 0.42,
                  "filters": [highpass(900), lowpass(7000)], "envelope": envelope(0.001, 0.13, 0, 0.02)},
        "hat": {"wave": "noise", "seed": 72, "gain": 0.2,
                "filters": [highpass(7000)], "envelope": envelope(0.0005, 0.035, 0, 0.01)},
        "openhat": {"wave": "noise", "seed": 73, "gain": 0.14,
                    "filters": [highpass(6000)], "envelope": envelope(0.001, 0.18, 0, 0.03)},
        "crash": {"wave": "noise", "seed": 74, "gain": 0.16,
                  "filters": [highpass(3500), lowpass(11000)], "envelope": envelope(0.002, 1.4, 0, 0.1)},
        "bass": {"wave": "saw", "gain": 0.5, "filters": [lowpass(500), lowpass(1100)],
                 "envelope": envelope(0.004, 0.18, 0.55, 0.04)},
        "pad1": {"wave": "saw", "gain": 0.11, "vibrato": {"rate": 0.31, "depth": 0.003},
                 "filters": [lowpass(900), lowpass(1800)], "envelope": envelope(0.35, 0.5, 0.8, 0.4)},
        "pad2": {"wave": "saw", "gain": 0.11, "vibrato": {"rate": 0.37, "depth": 0.003},
                 "filters": [lowpass(900), lowpass(1800)], "envelope": envelope(0.35, 0.5, 0.8, 0.4)},
        "pad3": {"wave": "saw", "gain": 0.1, "vibrato": {"rate": 0.43, "depth": 0.003},
                 "filters": [lowpass(900), lowpass(1800)], "envelope": envelope(0.35, 0.5, 0.8, 0.4)},
        "arp": {"wave": "square", "duty": 0.25, "gain": 0.13, "filters": [lowpass(2600)],
                "envelope": envelope(0.002, 0.09, 0.2, 0.02)},
        "lead": {"wave": "saw", "gain": 0.24, "vibrato": {"rate": 5.5, "depth": 0.004},
                 "filters": [lowpass(3200), lowpass(5000)], "envelope": envelope(0.01, 0.25, 0.65, 0.06)},
        "counter": {"wave": "triangle", "gain": 0.3, "vibrato": {"rate": 4.5, "depth": 0.003},
                    "envelope": envelope(0.03, 0.3, 0.6, 0.15)},
    }
    tracks = {name: Track(name, layer) for name, layer in layers.items()}
    # Chords are scale degrees: 0 i, 2 III, 3 iv, 4 v, 5 VI, 6 VII (natural minor).
    sections = [
        Section("intro", 8, f_minor, [0, 5, 2, 6, 0, 5, 3, [4, 6]], 0),
        Section("theme", 16, f_minor, [0, 5, 2, 6, 0, 5, 2, 6, 3, 0, 5, 6, 3, 5, [6, 4], 6], 2),
        Section("lift", 16, f_minor, [5, 6, 0, 0, 5, 6, 2, 2, 3, 4, 5, 6, 3, 3, [6, 4], 6], 3),
        Section("breakdown", 8, f_minor, [5, 2, 6, 0, 5, 2, 3, 6], 1),
        Section("drive", 16, bb_minor, [0, 5, 2, 6, 0, 3, 5, 6, 5, 6, 0, 0, 3, 4, [5, 6], 4], 3),
        Section("reprise", 12, f_minor, [0, 5, 2, 6, 3, 0, 5, 6, 3, 5, 6, 6], 2),
        Section("outro", 8, f_minor, [0, 5, 2, 6, 0, 5, 3, 6], 0),
    ]
    theme = make_motif(rng, "race")
    lift = make_motif(rng, "race")
    state = {}
    step = 0
    for s in sections:
        n = s.name
        if n == "intro":
            write_pads(tracks, s, step, state, 55, 72, 0.8)
            write_arp(tracks, s, step, rng, 0.55, 0, ARPS[0])
            later = Section(n, 4, s.key, s.chords[4:], 1)
            write_bass(tracks, later, step + 4 * STEPS_PER_BAR, rng, 0.8, "long")
            write_drums(tracks, later, step + 4 * STEPS_PER_BAR, rng, 0.8, "race")
        elif n == "theme":
            write_pads(tracks, s, step, state, 55, 72, 0.9)
            write_arp(tracks, s, step, rng, 0.7, 0, None, every=2)
            write_bass(tracks, s, step, rng, 0.95, "eighths")
            write_drums(tracks, s, step, rng, 1.0, "race")
            write_tune(tracks["lead"], s, step, rng,
                       [theme, vary(rng, theme, "rhythm", "race"), make_motif(rng, "race"), vary(rng, theme, "ornament", "race")],
                       0, 9, 0.95, "race")
        elif n == "lift":
            write_pads(tracks, s, step, state, 57, 74, 1.0)
            write_arp(tracks, s, step, rng, 0.8, 0, None)
            write_bass(tracks, s, step, rng, 1.0, "drive")
            write_drums(tracks, s, step, rng, 1.0, "race")
            write_tune(tracks["lead"], s, step, rng,
                       [lift, vary(rng, lift, "invert", "race"), vary(rng, theme, "ornament", "race"), vary(rng, lift, "rhythm", "race")],
                       3, 12, 1.0, "race")
        elif n == "breakdown":
            write_pads(tracks, s, step, state, 53, 70, 1.0)
            write_bass(tracks, s, step, rng, 0.8, "long")
            write_drums(tracks, s, step, rng, 0.7, "race", fills=False)
            write_tune(tracks["counter"], s, step, rng, [vary(rng, theme, "invert", "race"), make_motif(rng, "race")],
                       -4, 4, 0.9, "race")
            build = Section(n, 2, s.key, s.chords[6:], 1)
            write_arp(tracks, build, step + 6 * STEPS_PER_BAR, rng, 0.6, 0, ARPS[3])
        elif n == "drive":
            write_pads(tracks, s, step, state, 55, 72, 1.0)
            write_arp(tracks, s, step, rng, 0.8, 0, None)
            write_bass(tracks, s, step, rng, 1.0, "drive")
            write_drums(tracks, s, step, rng, 1.0, "race")
            write_tune(tracks["lead"], s, step, rng,
                       [vary(rng, theme, "invert", "race"), lift, vary(rng, lift, "ornament", "race"), make_motif(rng, "race")],
                       0, 10, 1.0, "race")
            write_tune(tracks["counter"], s, step, rng, [make_motif(rng, "race")], -6, 1, 0.55, "race")
        elif n == "reprise":
            write_pads(tracks, s, step, state, 55, 72, 0.95)
            write_arp(tracks, s, step, rng, 0.75, 0, None, every=2)
            write_bass(tracks, s, step, rng, 0.95, "eighths")
            write_drums(tracks, s, step, rng, 1.0, "race")
            write_tune(tracks["lead"], s, step, rng,
                       [vary(rng, theme, "ornament", "race"), vary(rng, theme, "rhythm", "race"), theme],
                       5, 14, 1.0, "race")
        elif n == "outro":
            write_pads(tracks, s, step, state, 55, 72, 0.8)
            write_arp(tracks, s, step, rng, 0.55, 0, ARPS[0])
            first = Section(n, 4, s.key, s.chords, 1)
            write_bass(tracks, first, step, rng, 0.8, "long")
            write_drums(tracks, first, step, rng, 0.7, "race", fills=False)
        step += s.bars * STEPS_PER_BAR
    return bpm, step, tracks


def menu_piece():
    rng = Rng(3301)
    eb_major = Key(63, MAJOR)  # Eb4
    c_minor = Key(60, MINOR)   # C4: the same notes, the relative minor's colour
    bpm = 96
    layers = {
        "kick": {"wave": "sine", "gain": 0.7, "pitchDrop": {"ratio": 2.5, "time": 0.03},
                 "envelope": envelope(0.002, 0.25, 0, 0.03)},
        "snare": {"wave": "noise", "seed": 81, "gain": 0.22,
                  "filters": [highpass(2000), lowpass(6000)], "envelope": envelope(0.001, 0.05, 0, 0.01)},
        "hat": {"wave": "noise", "seed": 82, "gain": 0.1,
                "filters": [highpass(8000)], "envelope": envelope(0.001, 0.03, 0, 0.01)},
        "bass": {"wave": "triangle", "gain": 0.6, "filters": [lowpass(700)],
                 "envelope": envelope(0.006, 0.3, 0.5, 0.06)},
        "pad1": {"wave": "triangle", "gain": 0.15, "tremolo": {"rate": 4.2, "depth": 0.15},
                 "envelope": envelope(0.005, 1.2, 0.35, 0.3)},
        "pad2": {"wave": "triangle", "gain": 0.15, "tremolo": {"rate": 4.2, "depth": 0.15},
                 "envelope": envelope(0.005, 1.2, 0.35, 0.3)},
        "pad3": {"wave": "triangle", "gain": 0.14, "tremolo": {"rate": 4.2, "depth": 0.15},
                 "envelope": envelope(0.005, 1.2, 0.35, 0.3)},
        "arp": {"wave": "sine", "gain": 0.16, "envelope": envelope(0.002, 0.25, 0.1, 0.05)},
        "lead": {"wave": "triangle", "gain": 0.3, "vibrato": {"rate": 5, "depth": 0.005},
                 "filters": [lowpass(3000)], "envelope": envelope(0.03, 0.4, 0.7, 0.12)},
        "counter": {"wave": "sine", "gain": 0.3, "vibrato": {"rate": 4, "depth": 0.004},
                    "envelope": envelope(0.04, 0.4, 0.6, 0.2)},
    }
    tracks = {name: Track(name, layer) for name, layer in layers.items()}
    # Chords are scale degrees: 0 I, 1 ii, 2 iii, 3 IV, 4 V, 5 vi (major).
    sections = [
        Section("intro", 4, eb_major, [0, 5, 3, 4], 0),
        Section("a", 12, eb_major, [0, 5, 1, 4, 0, 2, 3, 4, 5, 3, 1, 4], 2),
        Section("b", 12, eb_major, [3, 4, 2, 5, 1, 4, 0, 5, 3, 4, 0, 0], 2),
        Section("bridge", 8, c_minor, [0, 5, 2, 6, 0, 3, 5, 6], 1),
        Section("a2", 12, eb_major, [0, 5, 1, 4, 0, 2, 3, [4, 5], 3, 4, 1, 4], 3),
        Section("outro", 4, eb_major, [0, 5, 3, 4], 0),
    ]
    theme = make_motif(rng, "menu")
    second = make_motif(rng, "menu")
    state = {}
    step = 0
    for s in sections:
        n = s.name
        write_pads(tracks, s, step, state, 55, 72, 0.9 if s.energy else 0.75)
        if n in ("intro", "outro"):
            write_arp(tracks, s, step, rng, 0.5, 0, ARPS[2], every=2)
        elif n == "a":
            write_bass(tracks, s, step, rng, 0.9, "walk")
            write_drums(tracks, s, step, rng, 0.8, "menu")
            write_tune(tracks["lead"], s, step, rng,
                       [theme, vary(rng, theme, "ornament", "menu"), make_motif(rng, "menu")], 2, 11, 0.9, "menu")
        elif n == "b":
            write_bass(tracks, s, step, rng, 0.9, "walk")
            write_drums(tracks, s, step, rng, 0.85, "menu")
            write_arp(tracks, s, step, rng, 0.45, 0, None, every=2)
            write_tune(tracks["lead"], s, step, rng,
                       [second, vary(rng, second, "invert", "menu"), vary(rng, theme, "rhythm", "menu")], 4, 12, 0.9, "menu")
        elif n == "bridge":
            write_bass(tracks, s, step, rng, 0.8, "pulse")
            write_drums(tracks, s, step, rng, 0.7, "menu", fills=False)
            write_tune(tracks["counter"], s, step, rng, [vary(rng, theme, "invert", "menu"), second], -2, 6, 0.9, "menu")
        elif n == "a2":
            write_bass(tracks, s, step, rng, 0.95, "walk")
            write_drums(tracks, s, step, rng, 0.9, "menu")
            write_arp(tracks, s, step, rng, 0.4, 0, None, every=2)
            write_tune(tracks["lead"], s, step, rng,
                       [vary(rng, theme, "ornament", "menu"), theme, vary(rng, second, "rhythm", "menu")], 4, 13, 1.0, "menu")
            write_tune(tracks["counter"], s, step, rng, [make_motif(rng, "menu")], -3, 3, 0.5, "menu")
        step += s.bars * STEPS_PER_BAR
    return bpm, step, tracks


def recipe(bpm, total, tracks):
    step_seconds = 60.0 / bpm / 4
    layers = []
    for track in tracks.values():
        if not track.events:
            continue
        layer = dict(track.layer)
        layer["notes"] = track.tokens(total)
        layer["step"] = round(step_seconds, 9)
        layers.append(layer)
    return {"sampleRate": SAMPLE_RATE, "loop": True, "crossfade": 1.5, "normalize": 0.8, "music": True,
            "layers": layers}


def write(name, piece):
    bpm, total, tracks = piece
    doc = recipe(bpm, total, tracks)
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n")
        head = [k for k in doc if k != "layers"]
        for k in head:
            f.write(" %s: %s,\n" % (json.dumps(k), json.dumps(doc[k])))
        f.write(' "layers": [\n')
        for i, layer in enumerate(doc["layers"]):
            notes = layer.pop("notes")
            f.write("  {" + json.dumps(layer)[1:-1] + ',\n   "notes": [')
            for j in range(0, len(notes), 16):  # a bar of sixteenths or so to a line
                line = ", ".join(json.dumps(t) for t in notes[j:j + 16])
                f.write("\n    " + line + ("," if j + 16 < len(notes) else ""))
            f.write("]}" + ("," if i + 1 < len(doc["layers"]) else "") + "\n")
        f.write(" ]\n}\n")
    seconds = total * 60.0 / bpm / 4
    print("%s: %d:%02d, %d layers" % (path, int(seconds) // 60, int(seconds) % 60, len(doc["layers"])))


def main():
    write("MenuMusic", menu_piece())
    write("RaceMusic", race_piece())


if __name__ == "__main__":
    main()
