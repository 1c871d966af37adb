/*
 * Generates the scenery assets from code and writes them into one folder below the content
 * directory's resources: small pictures as PNG, materials as JSON and low-poly meshes in binary
 * form. Three tables drive it, and Write walks them in turn: kPictures holds a colour function per
 * picture, kMaterials the colours and textures, and kMeshes a recipe that builds its shape with a
 * MeshMaker. Materials refer to pictures by name, so a bare texture name has to match a row of
 * kPictures. The irregular parts come from a stateless hash of grid positions, so they turn out
 * the same on each run.
 */
#include "SceneryKit.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "MeshMaker.h"

namespace paddock::trackbuilder {

namespace {

constexpr float kPi = 3.14159265358979f;

// Mixes the bits of a seed so that neighbouring seeds give unrelated values; unsigned overflow
// wraps by definition, so the result is the same everywhere. A seed of 0 stays 0.
uint32_t Hash(uint32_t x) {
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    return x ^ (x >> 16);
}
float Unit(uint32_t seed) {
    // Only 24 bits are kept because a float holds that many exactly: the largest result is just
    // below 1 and cannot round up to it.
    return (Hash(seed) & 0xffffff) / float(0x1000000);
}

// Trees: trunk (sub-mesh 0) and crown (1). Near copies have the shape; far ones a few faces.
Mesh PineNear() {
    MeshMaker m(2);
    m.Prism(0, {0, 0, 0}, 0.35f, 0.25f, 3, 6);
    // The cones span 2 to 6.2 m, 4.6 to 8.3 m and 7.2 to 10.4 m, each starting below the tip of
    // the one before so that no gap shows. The half-side turn staggers the edges of neighbouring
    // cones.
    for (int k = 0; k < 3; ++k)
        m.Prism(1, {0, 2.0f + k * 2.6f, 0}, 3.2f - k * 0.8f, 0, 4.2f - k * 0.5f, 8, k * 0.5f);
    return m.Take("PineNear");
}
Mesh PineFar() {
    // 13 triangles against the near pine's 42: three for each of the trunk's 3 sides, because of
    // its cap, and one for each of the crown's 4.
    MeshMaker m(2);
    m.Prism(0, {0, 0, 0}, 0.35f, 0.35f, 2.5f, 3);
    m.Prism(1, {0, 2.0f, 0}, 3.0f, 0, 9.5f, 4);
    return m.Take("PineFar");
}
Mesh OakNear() {
    MeshMaker m(2);
    m.Prism(0, {0, 0, 0}, 0.45f, 0.3f, 4, 6);
    // The crown reaches down to 3.1 m, so the 4 m trunk ends inside it. The smaller blob sits off
    // centre to break the round outline.
    m.Blob(1, {0, 6.5f, 0}, {4, 3.4f, 4});
    m.Blob(1, {1.6f, 5.2f, 0.8f}, {2.6f, 2.2f, 2.6f});
    return m.Take("OakNear");
}
Mesh OakFar() {
    MeshMaker m(2);
    m.Prism(0, {0, 0, 0}, 0.45f, 0.45f, 4, 3);
    // A tapered drum from 3.2 to 9.7 m stands in for the blobs: 15 triangles instead of 64.
    m.Prism(1, {0, 3.2f, 0}, 4.2f, 2.0f, 6.5f, 5);
    return m.Take("OakFar");
}
Mesh PalmNear() {
    MeshMaker m(2);
    // Each section is 2.3 m high but the next starts 2.2 m up and 0.15 m aside, so the trunk leans
    // in steps without opening at the joints.
    for (int k = 0; k < 4; ++k) m.Prism(0, {0.15f * k, 2.2f * k, 0}, 0.3f, 0.24f, 2.3f, 5);
    // Where a fifth trunk section would start: 4 * 0.15 across and 4 * 2.2 up. Changing the
    // trunk's steps means moving this too.
    const Vector3 top{0.6f, 8.8f, 0};
    for (int k = 0; k < 7; ++k) {
        float a = k * 2 * kPi / 7;
        // `side` is `d` turned a quarter on the ground plane, so the frond's width lies level. The
        // middle rises 0.3 m and the tip drops 1.8 m, which makes the frond arch.
        Vector3 d{std::sin(a), 0, std::cos(a)}, side{d.z, 0, -d.x};
        Vector3 tip = top + d * 4.2f + Vector3{0, -1.8f, 0};
        Vector3 mid = top + d * 2.2f + Vector3{0, 0.3f, 0};
        m.Tri(1, top, mid + side * 0.8f, tip, {0, 1, 0});
        m.Tri(1, top, tip, mid - side * 0.8f, {0, 1, 0});
        // A triangle has only one front, so both halves are laid again facing down for anyone
        // standing under the palm.
        m.Tri(1, top, tip, mid + side * 0.8f, {0, -1, 0});
        m.Tri(1, top, mid - side * 0.8f, tip, {0, -1, 0});
    }
    return m.Take("PalmNear");
}
Mesh PalmFar() {
    MeshMaker m(2);
    m.Prism(0, {0, 0, 0}, 0.3f, 0.25f, 8.8f, 3);
    // The cone is centred on the near palm's leaning top, 0.6 m aside, so the crown stays in place
    // when one shape is swapped for the other.
    m.Prism(1, {0.6f, 7.0f, 0}, 4.0f, 0, 2.4f, 4);
    return m.Take("PalmFar");
}
// A spectator: shirt (tinted per copy) and a head.
Mesh Person() {
    MeshMaker m(2);
    m.Box(0, {0, 0.55f, 0}, {0.5f, 1.1f, 0.3f});
    m.Box(1, {0, 1.28f, 0}, {0.26f, 0.3f, 0.26f});
    return m.Take("Person");
}
// A 40 m stand facing -x (towards the road when turned to face it): stepped terraces of
// seats, a back wall and a roof on posts. Concrete 0, seats 1, roof 2.
Mesh Grandstand() {
    MeshMaker m(3);
    const float len = 40;
    for (int k = 0; k < 8; ++k) {
        // Terraces are 1.2 m deep and 1.2 m apart, so they touch. They rise from 1.2 m at x = 1 to
        // 6.8 m at x = 9.4, each a solid box from the ground.
        float x = 1 + k * 1.2f, h = 1.2f + k * 0.8f;
        m.Box(0, {x, h / 2, 0}, {1.2f, h, len});
        m.Box(1, {x - 0.3f, h + 0.22f, 0}, {0.5f, 0.44f, len - 0.4f});
    }
    m.Box(0, {11.0f, 5.5f, 0}, {0.6f, 11, len});
    // Five posts, 10 m apart from end to end, reach 12 m, exactly the underside of the roof slab
    // below.
    for (int k = 0; k <= 4; ++k) m.Box(0, {10.6f, 6, -len / 2 + k * len / 4}, {0.4f, 12, 0.4f});
    m.Box(2, {6.0f, 12.2f, 0}, {12, 0.4f, len + 1});
    return m.Take("Grandstand");
}
// Office blocks of the street circuit, windows in metres on the facades. Wall 0, roof 1.
Mesh Block(const char* name, Vector3 size) {
    MeshMaker m(2);
    // The texture repeats every 4 m whatever the block's size, so a 16 m wide front gets four
    // repeats and the windows keep one scale on low and tall blocks.
    m.Box(0, {0, size.y / 2, 0}, size, 0, 4);
    m.Box(1, {0, size.y + 0.3f, 0}, {size.x - 1, 0.6f, size.z - 1});
    // A small hut on the roof, moved off centre by 15% of the width: 3 m on a block 20 m wide.
    m.Box(1, {size.x * 0.15f, size.y + 1.5f, 0}, {3, 3, 3});
    return m.Take(name);
}
// A harbour crane: four legs, a portal, a boom out over the water and a cab. Steel 0, cab 1.
Mesh Crane() {
    MeshMaker m(2);
    for (float x : {-6.0f, 6.0f})
        for (float z : {-5.0f, 5.0f}) m.Box(0, {x, 14, z}, {1.2f, 28, 1.2f});
    m.Box(0, {0, 28.5f, 0}, {14, 2, 12});
    // The boom is 60 m long but centred at z = -8, so it reaches 38 m out towards -z and only 22 m
    // back.
    m.Box(0, {0, 31, -8}, {3, 2.5f, 60});
    m.Box(0, {0, 38, 4}, {2, 14, 2});
    m.Box(1, {0, 26, -4}, {3, 3, 3});
    return m.Take("Crane");
}
Mesh Container() {
    MeshMaker m(1);
    m.Box(0, {0, 1.3f, 0}, {2.44f, 2.6f, 12.2f}, 0, 0);
    return m.Take("Container");
}
Mesh Warehouse() {
    MeshMaker m(2);
    m.Box(0, {0, 5, 0}, {30, 10, 60}, 0, 4);
    // A pitched roof in two slopes.
    Vector3 a{-15, 10, -30}, b{-15, 10, 30}, c{0, 14, 30}, d{0, 14, -30}, e{15, 10, 30},
        f{15, 10, -30};
    // The slope runs 15 m across and 4 m up, so (-4, 15) is square to it: -4 * 15 + 15 * 4 = 0.
    // The other side mirrors it.
    m.Quad(1, a, b, c, d, {-4, 15, 0});
    m.Quad(1, d, c, e, f, {4, 15, 0});
    // The gables close the triangles between the wall tops and the ridge, and go to sub-mesh 0 to
    // match the walls.
    m.Tri(0, a, d, f, {0, 0, -1});
    m.Tri(0, b, e, c, {0, 0, 1});
    return m.Take("Warehouse");
}
Mesh Hangar() {
    MeshMaker m(2);
    const int n = 8;
    const float r = 18, len = 50;
    for (int k = 0; k < n; ++k) {
        // The angle goes from 0 to pi in eight steps, carrying the arch from the floor at x = -18
        // over the top to x = 18. The factor 0.7 squashes the half circle to a height of 12.6 m.
        float a0 = kPi * k / n, a1 = kPi * (k + 1) / n;
        Vector3 p0{-r * std::cos(a0), r * std::sin(a0) * 0.7f, 0},
            p1{-r * std::cos(a1), r * std::sin(a1) * 0.7f, 0};
        // Dividing by 0.7 undoes the squash, so the normal is that of the round arch in the middle
        // of the strip.
        Vector3 n0 = Vector3{p0.x + p1.x, (p0.y + p1.y) / 0.7f, 0}.normalized();
        m.Quad(1, p0 + Vector3{0, 0, -len / 2}, p1 + Vector3{0, 0, -len / 2},
               p1 + Vector3{0, 0, len / 2}, p0 + Vector3{0, 0, len / 2}, n0);
        // Each end wall is a fan from the middle of the floor line, one triangle per strip, so its
        // rim follows the roof exactly.
        m.Tri(0, {0, 0, len / 2}, p0 + Vector3{0, 0, len / 2}, p1 + Vector3{0, 0, len / 2},
              {0, 0, 1});
        m.Tri(0, {0, 0, -len / 2}, p1 + Vector3{0, 0, -len / 2}, p0 + Vector3{0, 0, -len / 2},
              {0, 0, -1});
    }
    return m.Take("Hangar");
}
Mesh Tower() {
    MeshMaker m(2);
    m.Box(0, {0, 9, 0}, {5, 18, 5}, 0, 4);
    m.Box(1, {0, 20, 0}, {8, 4, 8});
    m.Box(0, {0, 22.3f, 0}, {9, 0.6f, 9});
    return m.Take("Tower");
}
// A parked aeroplane: fuselage, wings, tail. Body 0, trim 1.
Mesh Plane() {
    MeshMaker m(2);
    m.Box(0, {0, 2.2f, 0}, {2.4f, 2.4f, 22});
    m.Box(0, {0, 1.8f, 1}, {24, 0.3f, 4});
    // The fin starts at 2.4 m, a metre below the top of the fuselage, so the two join without a
    // gap.
    m.Box(1, {0, 4.4f, -9.5f}, {0.3f, 4, 3});
    m.Box(0, {0, 2.6f, -9.5f}, {8, 0.25f, 2});
    m.Prism(1, {0, 1.1f, 10.8f}, 1.2f, 0.2f, 1.5f, 6);
    return m.Take("Plane");
}
// A rock wall of the canyon: a ridge 30 m long of jagged faces, its near face towards -x.
Mesh RockWall() {
    MeshMaker m(1);
    const int cols = 10, rows = 6;
    const float len = 30, h = 34;
    // A corner depends on nothing but its column and row, so the cells that share it compute the
    // same point and the face has no cracks. The foot lies between x = 0.5 and 3.5 away from the
    // ends, and the last row between 12.5 and 15.5.
    auto at = [&](int i, int j) {
        float z = -len / 2 + len * i / cols, y = h * j / rows;
        float jag = (Unit(i * 131 + j * 71 + 7) - 0.5f) * 3.0f;
        float lean = 2 + 8.0f * j / rows;  // leans back as it rises
        float x = lean + jag + (j == rows ? 4 : 0);
        // Both ends step back 4 m, so the face curves away there instead of stopping at a sharp
        // edge.
        if (i == 0 || i == cols) x += 4;
        return Vector3{x, j == rows ? h + (Unit(i * 17 + 3) - 0.5f) * 6 : y, z};
    };
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j) {
            Vector3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Four jagged corners seldom lie in one plane, so each half gets its own normal and
            // Quad would not do.
            Vector3 n1 = Vector3::Cross(b - a, c - a), n2 = Vector3::Cross(c - a, d - a);
            // The sign of the cross product follows the corner order; flipping it towards -x keeps
            // the whole face visible from the near side.
            if (n1.x > 0) n1 = n1 * -1.0f;
            if (n2.x > 0) n2 = n2 * -1.0f;
            // Texture coordinates come from the position at 8 m a repeat, so they run on across
            // cell borders without a seam.
            m.Tri(0, a, b, c, n1, {a.z / 8, a.y / 8}, {b.z / 8, b.y / 8}, {c.z / 8, c.y / 8});
            m.Tri(0, a, c, d, n2, {a.z / 8, a.y / 8}, {c.z / 8, c.y / 8}, {d.z / 8, d.y / 8});
        }
    }
    // Solid rock from x = 12 to 32 behind the face, so the wall is not a hollow sheet from the
    // side or the back.
    m.Box(0, {22, h / 2, 0}, {20, h, len});
    return m.Take("RockWall");
}
Mesh Boulder() {
    MeshMaker m(1);
    // The lowest point is 1.5 - 2.2 = -0.7 m, so the boulder sits in the ground and hides its
    // rounded underside.
    m.Blob(0, {0, 1.5f, 0}, {3, 2.2f, 2.4f});
    return m.Take("Boulder");
}
// A floodlight mast: pole 0, lamp heads 1 (they glow).
Mesh Floodlight() {
    MeshMaker m(2);
    m.Prism(0, {0, 0, 0}, 0.5f, 0.3f, 30, 6);
    m.Box(0, {0, 30, 0}, {1, 0.6f, 6});
    // Three heads 1.6 m wide at a spacing of 1.9 m leave 0.3 m between them.
    for (int k = -1; k <= 1; ++k) m.Box(1, {-0.6f, 31.2f, k * 1.9f}, {0.4f, 1.6f, 1.6f});
    return m.Take("Floodlight");
}
Mesh LampPost() {
    MeshMaker m(2);
    m.Prism(0, {0, 0, 0}, 0.15f, 0.1f, 8, 5);
    m.Box(0, {-1, 8, 0}, {2.2f, 0.2f, 0.3f});
    m.Box(1, {-2, 7.8f, 0}, {0.8f, 0.25f, 0.5f});
    return m.Take("LampPost");
}
// A marshal post: hut 0, roof and flag 1.
Mesh MarshalPost() {
    MeshMaker m(2);
    m.Box(0, {0, 1.2f, 0}, {2.2f, 2.4f, 2.2f});
    m.Box(1, {0, 2.55f, 0}, {2.8f, 0.3f, 2.8f});
    m.Box(0, {-1.0f, 3.5f, 0.9f}, {0.08f, 2, 0.08f});
    m.Box(1, {-1.0f, 4.1f, 1.5f}, {0.04f, 0.8f, 1.1f});
    return m.Take("MarshalPost");
}
// A distance board on two legs; its face (sub-mesh 1) shows the number, towards -x.
Mesh DistanceBoard() {
    MeshMaker m(2);
    for (float z : {-0.8f, 0.8f}) m.Box(0, {0, 1, z}, {0.12f, 2, 0.12f});
    m.Box(0, {0.08f, 2.6f, 0}, {0.1f, 1.6f, 2.4f});
    // The face lies 0.03 m in front of the backing, as two surfaces in the same plane would
    // flicker. Starting at the +z end settles which way the digits read; from the other end they
    // would be mirrored.
    m.Quad(1, {-0.0f, 1.85f, 1.15f}, {-0.0f, 1.85f, -1.15f}, {-0.0f, 3.35f, -1.15f},
           {-0.0f, 3.35f, 1.15f}, {-1, 0, 0});
    return m.Take("DistanceBoard");
}
// Stacks of tyres along a 10 m wall facing -x; black 0, white bands 1.
Mesh TyreWall() {
    MeshMaker m(2);
    for (int k = 0; k < 8; ++k) {
        for (int l = 0; l < 3; ++l) {
            // Stacks 1.2 m across stand 1.25 m apart, from -5 to 4.95 m, so walls set end to end
            // every 10 m keep the spacing. Layers rise by 0.3 m but are 0.28 m high, which leaves
            // a thin groove between tyres.
            Vector3 c{0, l * 0.3f, -4.4f + k * 1.25f};
            m.Prism(l == 1 ? 1 : 0, c, 0.6f, 0.6f, 0.28f, 8, 0.5f * (k % 2));
        }
    }
    return m.Take("TyreWall");
}
// A sponsor board on posts: frame 0, the logo face 1 towards -x.
Mesh Billboard() {
    MeshMaker m(2);
    for (float z : {-4.5f, 4.5f}) m.Box(0, {0.2f, 2, z}, {0.25f, 4, 0.25f});
    m.Box(0, {0.25f, 4.5f, 0}, {0.2f, 3.4f, 10.4f});
    m.Quad(1, {0.1f, 2.9f, 5}, {0.1f, 2.9f, -5}, {0.1f, 6.1f, -5}, {0.1f, 6.1f, 5}, {-1, 0, 0});
    return m.Take("Billboard");
}
// A pavilion of the parkland: walls 0, roof 1.
Mesh Pavilion() {
    MeshMaker m(2);
    m.Box(0, {0, 2, 0}, {10, 4, 16}, 0, 4);
    // Half a side of turn sets the roof's edges parallel to the walls; without it the corners
    // would point along the axes.
    m.Prism(1, {0, 4, 0}, 11, 0, 4, 4, 0.5f);
    return m.Take("Pavilion");
}
Mesh Hedge() {
    MeshMaker m(1);
    m.Box(0, {0, 0.8f, 0}, {1.4f, 1.6f, 12});
    return m.Take("Hedge");
}
// A flat square of 1 m, up, for water, sand and puddles (scaled by its object).
Mesh Sheet() {
    MeshMaker m(1);
    // The texture repeats 40 times however far the object is scaled: on a 400 m sheet each repeat
    // covers 10 m.
    m.Quad(0, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}, 40,
           40);
    return m.Take("Sheet");
}
// A beach hut or a seaside hotel block: walls 0, roof 1.
Mesh Hotel() {
    MeshMaker m(2);
    m.Box(0, {0, 9, 0}, {14, 18, 40}, 0, 4);
    m.Box(1, {0, 18.3f, 0}, {15, 0.6f, 41});
    return m.Take("Hotel");
}

// The colour function is called once for each pixel, with x and y from 0 to size - 1 and row 0
// written first.
struct Picture {
    const char* name;
    std::function<uint32_t(int x, int y)> rgb;  // 0xRRGGBB
    int size = 64;
};

// Digits drawn in a 3x5 grid, scaled onto the board.
bool DigitPixel(char d, int gx, int gy) {
    static const char* kFont[10] = {"111101101101111", "010110010010111", "111001111100111",
                                    "111001111001111", "101101111001001", "111100111001111",
                                    "111100111101111", "111001001001001", "111101111101111",
                                    "111101111001111"};
    // The grid is stored row by row, so column 1 of row 2 is character 2 * 3 + 1 = 7. `d` must be
    // a decimal digit, as it indexes the table directly.
    return kFont[d - '0'][gy * 3 + gx] == '1';
}
// `text` needs three digits, one for each third of the board.
uint32_t Number(const char* text, int x, int y) {
    // 64 px: three digits of 3x5 cells, 5 px a cell, on white with a black rim.
    if (x < 3 || y < 3 || x > 60 || y > 60) return 0x101010;
    // Cells are 6 px wide and high, so the digits cover x 5 to 58 and y 17 to 46. Pixel (30, 20)
    // falls in column 4, row 0: the middle column of the second digit.
    int gx = (x - 5) / 6, gy = (y - 17) / 6;
    // Integer division rounds towards zero, so x = 4 would also land in column 0 and y = 16 in row
    // 0; the tests on x and y keep those pixels white.
    if (y < 17 || gy >= 5 || x < 5) return 0xf4f4f4;
    int digit = gx / 3, cx = gx % 3;
    // x = 59 and 60 give column 9, which would be a fourth digit and read past the text.
    if (digit > 2 || gx < 0) return 0xf4f4f4;
    return DigitPixel(text[digit], cx, gy) ? 0x181818 : 0xf4f4f4;
}

const Picture kPictures[] = {
    {"Windows",
     [](int x, int y) {
         // One window a tile: glass in a frame of facade.
         bool glass = (x % 32) > 5 && (x % 32) < 27 && (y % 32) > 8 && (y % 32) < 26;
         // The seed is the same across a 32 px cell, so each pane has one even tint. The mask adds
         // at most 15 to a channel, too little to carry into the next one.
         return glass ? 0x2c3e58u + (Hash(x / 32 * 7 + y / 32) & 0x0f0f0fu) : 0xb8b0a0u;
     }},
    {"Corrugated", [](int x, int) { return (x % 8) < 4 ? 0x8c98a0u : 0x76828au; }},
    {"Water",
     [](int x, int y) {
         // Green and blue each vary by 0 to 7 from pixel to pixel, from two different seeds so
         // that they do not move together.
         return 0x1d5a8au + ((Hash(x * 64 + y) & 7) << 8) + (Hash(x + y * 61) & 7);
     }},
    {"Board100", [](int x, int y) { return Number("100", x, y); }},
    {"Board200", [](int x, int y) { return Number("200", x, y); }},
    {"Board300", [](int x, int y) { return Number("300", x, y); }},
};

struct KitMaterial {
    const char* name;
    float r, g, b;
    const char* texture = nullptr;  // a kit picture, or a resource path with '/'
    float emission = 0;             // 1: shows its own colour, unlit (lamps)
    float gloss = 0;
};

// The name becomes the file name, so it has to be unique here or a later row overwrites an earlier
// one. A mesh or a picture may share it, since their extensions differ.
const KitMaterial kMaterials[] = {
    {"Bark", 0.36f, 0.25f, 0.16f},
    {"Pine", 0.13f, 0.32f, 0.16f},
    {"Leaves", 0.26f, 0.48f, 0.18f},
    {"Palm", 0.30f, 0.55f, 0.20f},
    {"Shirt", 1, 1, 1},
    {"Skin", 0.85f, 0.66f, 0.52f},
    {"Concrete", 0.62f, 0.62f, 0.60f},
    {"Seats", 0.80f, 0.16f, 0.14f},
    {"Roof", 0.88f, 0.90f, 0.92f},
    {"Facade", 1, 1, 1, "Windows"},
    {"RoofTop", 0.40f, 0.40f, 0.42f},
    {"Steel", 0.85f, 0.55f, 0.10f},
    {"Cab", 0.20f, 0.22f, 0.25f},
    {"Container", 1, 1, 1},
    {"Shed", 1, 1, 1, "Corrugated"},
    {"ShedRoof", 0.55f, 0.30f, 0.25f},
    {"Hangar", 0.70f, 0.72f, 0.74f},
    {"HangarRoof", 0.55f, 0.60f, 0.62f},
    {"Fuselage", 0.95f, 0.95f, 0.96f},
    {"Livery", 0.10f, 0.30f, 0.70f},
    {"Rock", 0.66f, 0.33f, 0.20f},
    {"Pole", 0.55f, 0.56f, 0.58f},
    {"Lamp", 1.0f, 0.97f, 0.82f, nullptr, 1},
    {"Marshal", 0.95f, 0.48f, 0.10f},
    {"BoardPost", 0.25f, 0.25f, 0.25f},
    {"Board100", 1, 1, 1, "Board100"},
    {"Board200", 1, 1, 1, "Board200"},
    {"Board300", 1, 1, 1, "Board300"},
    {"Tyre", 0.08f, 0.08f, 0.09f},
    {"TyreBand", 0.92f, 0.92f, 0.92f},
    {"BoardFrame", 0.20f, 0.22f, 0.26f},
    {"Sponsor1", 1, 1, 1, "UI/Logos/Sponsor1"},
    {"Sponsor2", 1, 1, 1, "UI/Logos/Sponsor2"},
    {"Sponsor3", 1, 1, 1, "UI/Logos/Sponsor3"},
    {"Sponsor4", 1, 1, 1, "UI/Logos/Sponsor4"},
    {"Pavilion", 0.92f, 0.88f, 0.78f},
    {"Thatch", 0.45f, 0.22f, 0.18f},
    {"Hedge", 0.16f, 0.36f, 0.14f},
    {"Sea", 1, 1, 1, "Water", 0, 0.85f},
    {"Sand", 0.90f, 0.82f, 0.60f},
    {"Puddle", 0.16f, 0.18f, 0.22f, nullptr, 0, 0.95f},
    {"Hotel", 0.96f, 0.94f, 0.90f, "Windows"},
    {"GantryLight", 0.95f, 0.08f, 0.05f, nullptr, 1},
};

using MeshRecipe = Mesh (*)();
// The first name is the file's and the recipe passes its own to Take, so a renamed mesh needs both
// changed. Recipes are plain function pointers, so the lambdas that fix a block's size cannot
// capture anything.
const std::pair<const char*, MeshRecipe> kMeshes[] = {
    {"PineNear", PineNear},
    {"PineFar", PineFar},
    {"OakNear", OakNear},
    {"OakFar", OakFar},
    {"PalmNear", PalmNear},
    {"PalmFar", PalmFar},
    {"Person", Person},
    {"Grandstand", Grandstand},
    {"BlockLow",
     [] {
         return Block("BlockLow", {16, 14, 22});
     }},
    {"BlockMid",
     [] {
         return Block("BlockMid", {18, 26, 20});
     }},
    {"BlockTall",
     [] {
         return Block("BlockTall", {20, 44, 20});
     }},
    {"Crane", Crane},
    {"Container", Container},
    {"Warehouse", Warehouse},
    {"Hangar", Hangar},
    {"Tower", Tower},
    {"Plane", Plane},
    {"RockWall", RockWall},
    {"Boulder", Boulder},
    {"Floodlight", Floodlight},
    {"LampPost", LampPost},
    {"MarshalPost", MarshalPost},
    {"DistanceBoard", DistanceBoard},
    {"TyreWall", TyreWall},
    {"Billboard", Billboard},
    {"Pavilion", Pavilion},
    {"Hedge", Hedge},
    {"Sheet", Sheet},
    {"Hotel", Hotel},
};

bool WritePicture(const std::string& file, const Picture& p) {
    std::vector<uint8_t> px(static_cast<size_t>(p.size) * p.size * 4);
    for (int y = 0; y < p.size; ++y) {
        for (int x = 0; x < p.size; ++x) {
            uint32_t c = p.rgb(x, y);
            // Four bytes a pixel, rows without padding: pixel (1, 2) of a 64 px picture starts at
            // (2 * 64 + 1) * 4 = 516.
            uint8_t* q = &px[(static_cast<size_t>(y) * p.size + x) * 4];
            q[0] = (c >> 16) & 0xff, q[1] = (c >> 8) & 0xff, q[2] = c & 0xff, q[3] = 255;
        }
    }
    return stbi_write_png(file.c_str(), p.size, p.size, 4, px.data(), p.size * 4) != 0;
}

}  // namespace

const std::vector<std::string>& SceneryKit::SponsorLogos() {
    // Each name also has a row in kMaterials with a texture of that name, so a new logo has to be
    // added in both places. The list is built on the first call and lives until the program ends,
    // so callers may keep the reference.
    static const std::vector<std::string> logos = {"Sponsor1", "Sponsor2", "Sponsor3", "Sponsor4"};
    return logos;
}

bool SceneryKit::Write(const std::string& contentDir, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(contentDir) / "resources" / kFolder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A folder that already exists is no error. Without one nothing can be written, so this
    // failure stops the run, while later ones are collected and the remaining files are still
    // tried.
    if (ec) {
        errors.push_back(dir.string() + ": cannot be created: " + ec.message());
        return false;
    }
    for (const Picture& p : kPictures) {
        const std::string file = (dir / (std::string(p.name) + ".png")).string();
        if (!WritePicture(file, p)) errors.push_back(file + ": cannot be written");
    }
    for (const KitMaterial& k : kMaterials) {
        nlohmann::ordered_json mat;
        mat["name"] = k.name;
        mat["shader"] = "Standard";
        mat["color"] = {k.r, k.g, k.b, 1};
        if (k.texture) {
            std::string t = k.texture;
            // A bare name such as "Windows" is a kit picture and gets the kit's path; one with a
            // slash, such as "UI/Logos/Sponsor1", is already a resource path and stays as it is.
            mat["mainTexture"] = t.find('/') == std::string::npos ? Path(t) : t;
        }
        // The floats are written only where a row sets them: Sea gets a gloss but no emission, and
        // Bark has no "floats" entry at all.
        if (k.emission > 0 || k.gloss > 0) {
            mat["floats"] = nlohmann::ordered_json::object();
            if (k.emission > 0) mat["floats"]["_Emission"] = k.emission;
            if (k.gloss > 0) mat["floats"]["_Glossiness"] = k.gloss;
        }
        const fs::path file = dir / (std::string(k.name) + ".json");
        // Binary mode keeps the line ends the same on every platform, and truncating drops what an
        // earlier run left in the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << mat.dump(2) << "\n";
        if (!out) errors.push_back(file.string() + ": cannot be written");
    }
    for (const auto& [name, recipe] : kMeshes) {
        const std::string file = (dir / (std::string(name) + ".mesh")).string();
        if (!recipe().SaveBinary(file)) errors.push_back(file + ": cannot be written");
    }
    // Messages already in the list when Write was called count as failure too, so pass an empty
    // list to learn about this run alone.
    return errors.empty();
}

}  // namespace paddock::trackbuilder
