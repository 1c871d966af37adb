"""Reads a car's .glb as the game does and draws its livery parts seen square from one side.

The view is orthographic along the car's x axis, nearest surface wins, and every pixel takes
the livery picture's colour at the surface's interpolated texture coordinate. What comes out
is the picture a spectator standing beside the car sees, left to right as they see it.
"""
import json
import struct
import zlib


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, _, _ = struct.unpack_from("<III", data, 0)
    assert magic == 0x46546C67, path
    json_len, _ = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + json_len])
    bin_at = 20 + json_len
    bin_len, _ = struct.unpack_from("<II", data, bin_at)
    return doc, data[bin_at + 8:bin_at + 8 + bin_len]


def view_bytes(doc, blob, index):
    v = doc["bufferViews"][index]
    start = v.get("byteOffset", 0)
    return blob[start:start + v["byteLength"]]


def accessor(doc, blob, index):
    a = doc["accessors"][index]
    comps = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}[a["type"]]
    fmt = {5126: "f", 5123: "H", 5125: "I"}[a["componentType"]]
    raw = view_bytes(doc, blob, a["bufferView"])
    flat = struct.unpack_from("<%d%s" % (a["count"] * comps, fmt), raw, 0)
    if comps == 1:
        return list(flat)
    return [tuple(flat[k:k + comps]) for k in range(0, len(flat), comps)]


def decode_png(data):
    """The generator's own PNGs: 8-bit RGB, one IDAT, every row unfiltered."""
    pos, width, height, idat = 8, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack_from(">II", body, 0)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    rows, stride = [], width * 3 + 1
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        assert row[0] == 0, "filtered rows are not expected here"
        rows.append([tuple(row[1 + 3 * x:4 + 3 * x]) for x in range(width)])
    return width, height, rows


def livery_triangles(path, material="Body", meshes=None):
    """The triangles drawn with the livery material, in the car's axes (+x right), each as three
    (position, uv) pairs, and the livery picture."""
    doc, blob = read_glb(path)
    mat = next(i for i, m in enumerate(doc["materials"]) if m["name"] == material)
    tex = doc["materials"][mat]["pbrMetallicRoughness"]["baseColorTexture"]["index"]
    image = doc["images"][doc["textures"][tex]["source"]]
    picture = decode_png(view_bytes(doc, blob, image["bufferView"]))
    # Node translations, so parts placed off the origin land where the game puts them.
    offsets = {}

    def walk(index, at):
        node = doc["nodes"][index]
        t = node.get("translation", [0, 0, 0])
        here = (at[0] + t[0], at[1] + t[1], at[2] + t[2])
        if "mesh" in node:
            offsets[node["mesh"]] = here
        for child in node.get("children", []):
            walk(child, here)

    for root in doc["scenes"][0]["nodes"]:
        walk(root, (0.0, 0.0, 0.0))
    tris = []
    for m, mesh in enumerate(doc["meshes"]):
        o = offsets.get(m, (0.0, 0.0, 0.0))
        if meshes is not None and mesh["name"] not in meshes:
            continue
        for prim in mesh["primitives"]:
            if prim.get("material") != mat:
                continue
            pos = accessor(doc, blob, prim["attributes"]["POSITION"])
            uv = accessor(doc, blob, prim["attributes"]["TEXCOORD_0"])
            idx = accessor(doc, blob, prim["indices"])
            # glTF's +x is the car's left.
            pts = [(-(p[0] + o[0]), p[1] + o[1], p[2] + o[2]) for p in pos]
            for k in range(0, len(idx), 3):
                tris.append([(pts[i], uv[i]) for i in idx[k:k + 3]])
    return tris, picture


def side_view(path, side, box, size, meshes=None):
    """The livery seen from the car's right (side = +1) or left (-1): `box` is the window
    (z0, z1, y0, y1) in metres, `size` (columns, rows). Rows run top down; columns run the way
    the spectator reads, so from the right the nose is on the right. Pixels no part covers are
    None."""
    tris, (pw, ph, rows) = livery_triangles(path, meshes=meshes)
    z0, z1, y0, y1 = box
    cols, lines = size
    depth = [[None] * cols for _ in range(lines)]
    image = [[None] * cols for _ in range(lines)]

    def to_screen(p):
        # From the right the nose (+z) is to the spectator's right; from the left, to the left.
        sx = (p[2] - z0) / (z1 - z0) * cols if side > 0 else (z1 - p[2]) / (z1 - z0) * cols
        sy = (y1 - p[1]) / (y1 - y0) * lines
        return sx, sy

    for tri in tris:
        s = [to_screen(p) for p, _ in tri]
        area = (s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) - (s[2][0] - s[0][0]) * (s[1][1] - s[0][1])
        if abs(area) < 1e-12:
            continue
        xs, ys = [q[0] for q in s], [q[1] for q in s]
        for py in range(max(0, int(min(ys))), min(lines, int(max(ys)) + 1)):
            for px in range(max(0, int(min(xs))), min(cols, int(max(xs)) + 1)):
                cx, cy = px + 0.5, py + 0.5
                w0 = ((s[1][0] - cx) * (s[2][1] - cy) - (s[2][0] - cx) * (s[1][1] - cy)) / area
                w1 = ((s[2][0] - cx) * (s[0][1] - cy) - (s[0][0] - cx) * (s[2][1] - cy)) / area
                w2 = 1.0 - w0 - w1
                if min(w0, w1, w2) < -1e-6:
                    continue
                x = sum(w * p[0] for w, (p, _) in zip((w0, w1, w2), tri)) * side
                d = depth[py][px]
                if d is not None and d >= x:
                    continue
                u = sum(w * t[0] for w, (_, t) in zip((w0, w1, w2), tri))
                v = sum(w * t[1] for w, (_, t) in zip((w0, w1, w2), tri))
                tx = int(u * pw) % pw
                ty = min(ph - 1, max(0, int(v * ph)))
                depth[py][px] = x
                image[py][px] = rows[ty][tx]
    return image
