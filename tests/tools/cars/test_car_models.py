"""The car generator's output: committed as the generator writes it, and the livery's
lettering (the car number, the team logo) readable from both sides of the car."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "cars")
CARS = os.path.join(ROOT, "content", "resources", "Cars")
sys.path.insert(0, HERE)
sys.path.insert(0, TOOL)

import make_car_models as gen  # noqa: E402
from side_view import side_view  # noqa: E402

WHITE, BLACK = (245, 245, 245), (18, 18, 20)


def text_ink(text):
    """The font's ink for `text`, one cell a pixel, cropped to the ink."""
    _, _, ink = gen.text_mask(text, 1)
    x0, y0 = min(x for x, _ in ink), min(y for _, y in ink)
    ink = {(x - x0, y - y0) for x, y in ink}
    return ink, max(x for x, _ in ink) + 1, max(y for _, y in ink) + 1


def decal_ink(image, background, ink):
    """The ink pixels lying on a decal's background: per row, between the outermost background
    pixels, so the body's own colours around the decal do not count."""
    rows = {}
    for y, row in enumerate(image):
        xs = [x for x, p in enumerate(row) if p == background]
        if xs:
            rows[y] = (min(xs), max(xs))
    return {(x, y) for y, (x0, x1) in rows.items() for x in range(x0, x1 + 1) if image[y][x] == ink}


def readings(image, background, ink, text):
    """How well the decal's ink matches the text as a spectator would read it, and as it would
    look mirrored, upside down or turned half round: the share of pixels in the ink's box that
    agree with the font."""
    seen = decal_ink(image, background, ink)
    assert seen, "no %r decal in view" % text
    x0, x1 = min(x for x, _ in seen), max(x for x, _ in seen)
    y0, y1 = min(y for _, y in seen), max(y for _, y in seen)
    font, fw, fh = text_ink(text)
    out = {}
    for name, fx, fy in (("upright", False, False), ("mirrored", True, False),
                         ("upside down", False, True), ("turned", True, True)):
        agree = total = 0
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                gx = min(fw - 1, int((x - x0 + 0.5) / (x1 - x0 + 1) * fw))
                gy = min(fh - 1, int((y - y0 + 0.5) / (y1 - y0 + 1) * fh))
                if fx:
                    gx = fw - 1 - gx
                if fy:
                    gy = fh - 1 - gy
                agree += ((gx, gy) in font) == ((x, y) in seen)
                total += 1
        out[name] = agree / total
    return out


def livery(name):
    return next(l for l in gen.LIVERIES if l[0] == name)


class Committed(unittest.TestCase):
    def test_the_committed_models_are_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(TOOL, "make_car_models.py"), out], check=True)
            made = os.path.join(out, "Cars")
            names = sorted(os.path.relpath(os.path.join(d, f), made)
                           for d, _, files in os.walk(made) for f in files)
            self.assertTrue(names)
            for name in names:
                with open(os.path.join(made, name), "rb") as a, open(os.path.join(CARS, name), "rb") as b:
                    self.assertTrue(a.read() == b.read(), name + " differs from a fresh run")


class Lettering(unittest.TestCase):
    # (model, text, background, ink, mesh, window (z0, z1, y0, y1) in metres)
    graphite = livery("Graphite F1")
    logo_paper = gen.mix(graphite[1], (245, 245, 245), 0.75)
    CASES = [
        ("Opponent15.glb", "15", WHITE, BLACK, "Monocoque", (0.3, 1.4, -0.05, 0.45)),
        ("Sprint.glb", "18", WHITE, BLACK, "Monocoque", (0.3, 1.4, -0.05, 0.45)),
        ("Apex.glb", "18", WHITE, BLACK, "Monocoque", (0.3, 1.4, -0.15, 0.45)),
        ("Opponent15.glb", "GF", logo_paper, graphite[2], "EngineCover", (-1.2, 0.0, 0.2, 0.8)),
        ("Opponent15.glb", "GF", logo_paper, graphite[2], "Sidepods", (-1.2, 0.0, -0.15, 0.4)),
    ]

    def test_reads_upright_from_either_side(self):
        for model, text, background, ink, mesh, window in self.CASES:
            for side, seen_from in ((1, "right"), (-1, "left")):
                with self.subTest(model=model, text=text, mesh=mesh, side=seen_from):
                    image = side_view(os.path.join(CARS, model), side, window, (220, 110), [mesh])
                    r = readings(image, background, ink, text)
                    # Mirrored is the fault to catch; the font's letters look much alike
                    # upside down, so that only has to score lower.
                    self.assertGreater(r["upright"], r["mirrored"] + 0.08, r)
                    self.assertGreater(r["upright"], r["turned"] + 0.05, r)
                    self.assertGreater(r["upright"], r["upside down"], r)


if __name__ == "__main__":
    unittest.main()
