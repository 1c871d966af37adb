/*
 * Generates the shared surface textures, their material files and a box mesh, driven by one table
 * of recipes. Each recipe pairs a name with a function that colours a single pixel, and the writer
 * runs it over the whole picture before it writes the material beside it. The name and mirror
 * lookups read the same table, so a new row shows up in every one of them. Colour depends on pixel
 * position and a fixed seed alone, which makes the output repeatable.
 */
#include "SurfaceLibrary.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/Mesh.h"

namespace paddock::trackbuilder {

namespace {

constexpr int kSize = 64;

// Integer hash noise: the same picture on every machine and every run.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so large products give the same bits everywhere.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits over 2^24 give a value from 0 up to, but not including, 1; a float holds
    // such integers exactly.
    return (h & 0xffffff) / float(0x1000000);
}

struct Rgb {
    float r, g, b;
};

using Painter = Rgb (*)(int x, int y);

// One offset goes to all three channels, so the brightness varies and the tint stays. An amount of
// 0.06 shifts a channel by -0.06 to just under +0.06; WritePng does the clamping.
Rgb Speckle(Rgb base, float amount, int x, int y, int seed) {
    float n = (Hash(x, y, seed) - 0.5f) * 2 * amount;
    return {base.r + n, base.g + n, base.b + n};
}

// The name is at once lookup key, file stem and material name, so it must be unique. A reflective
// recipe's gloss is not read.
struct SurfaceRecipe {
    const char* name;
    Painter paint;
    bool reflective = false;  ///< shows a live mirror image ("_ReflectionTex")
    float gloss = 0;          ///< "_Glossiness", for a wet look
};

const SurfaceRecipe kRecipes[] = {
    {"Asphalt",
     [](int x, int y) {
         return Speckle({0.27f, 0.27f, 0.29f}, 0.06f, x, y, 1);
     }},
    // A wet road: darker, and it shines.
    {"AsphaltWet",
     [](int x, int y) {
         return Speckle({0.17f, 0.17f, 0.19f}, 0.04f, x, y, 1);
     },
     false, 0.85f},
    // Red and white blocks along the track (texture v runs along the road).
    {"Kerb",
     [](int x, int y) {
         (void)x;
         // Rows 0 to 31 are red and 32 to 63 near white. The road mesh repeats the picture every 2
         // m, so each block is 1 m long.
         return (y / (kSize / 2)) % 2 == 0 ? Rgb{0.80f, 0.08f, 0.08f} : Rgb{0.94f, 0.94f, 0.94f};
     }},
    {"Verge",
     [](int x, int y) {
         return Speckle({0.30f, 0.52f, 0.20f}, 0.05f, x, y, 3);
     }},
    {"Grass",
     [](int x, int y) {
         return Speckle({0.28f, 0.50f, 0.18f}, 0.07f, x, y, 4);
     }},
    {"Gravel",
     [](int x, int y) {
         return Speckle({0.74f, 0.66f, 0.50f}, 0.10f, x, y, 5);
     }},
    {"Paint",
     [](int x, int y) {
         return Speckle({0.95f, 0.95f, 0.95f}, 0.02f, x, y, 6);
     }},
    {"Barrier",
     [](int x, int y) {
         (void)x;
         return (y / (kSize / 4)) % 2 == 0 ? Rgb{0.85f, 0.85f, 0.85f} : Rgb{0.15f, 0.25f, 0.65f};
     }},
    {"Stand",
     [](int x, int y) {
         return (y % 8) < 2 ? Rgb{0.35f, 0.35f, 0.40f}
                            : Speckle({0.55f, 0.58f, 0.65f}, 0.04f, x, y, 8);
     }},
    // A wet pit-lane floor: light concrete that the mirror image darkens where it shows.
    {"PitLane",
     [](int x, int y) {
         return Speckle({0.86f, 0.88f, 0.92f}, 0.03f, x, y, 9);
     },
     true},
};

bool WritePng(const std::string& file, const SurfaceRecipe& r) {
    std::vector<uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Rgb c = r.paint(x, y);
            uint8_t* p = &px[(y * kSize + x) * 4];
            // Clamped before scaling, since a value outside 0 to 1 would wrap in a byte; 0.27
            // becomes 68.85 and rounds to 69.
            auto to8 = [](float v) {
                return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255));
            };
            p[0] = to8(c.r);
            p[1] = to8(c.g);
            p[2] = to8(c.b);
            p[3] = 255;
        }
    }
    return stbi_write_png(file.c_str(), kSize, kSize, 4, px.data(), kSize * 4) != 0;
}

// Centred on the origin with sides of length 1, so an object's scale is the box's size in metres.
// Faces share no corners, which keeps their normals hard.
Mesh UnitBox() {
    Mesh m;
    m.name = "Box";
    std::vector<int> idx;
    // One face per axis direction, four corners each, wound clockwise seen from outside.
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const Vector3& n : normals) {
        // The y faces need another axis than y for u, or the cross product below would be zero.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = Vector3::Cross(n, u);
        int base = static_cast<int>(m.vertices.size());
        const float c[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& k : c) {
            m.vertices.push_back(n * 0.5f + u * (0.5f * k[0]) + v * (0.5f * k[1]));
            m.normals.push_back(n);
            m.uv.push_back({(k[0] + 1) / 2, (k[1] + 1) / 2});
        }
        // Keep the winding facing outward whichever way u × v points.
        Vector3 f = Vector3::Cross(m.vertices[base + 1] - m.vertices[base],
                                   m.vertices[base + 2] - m.vertices[base]);
        if (Vector3::Dot(f, n) > 0) {
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    m.SetTriangles(idx, 0);
    return m;
}

}  // namespace

bool SurfaceLibrary::Reflective(const std::string& surface) {
    for (const SurfaceRecipe& r : kRecipes) {
        if (surface == r.name) return r.reflective;
    }
    return false;
}

// Built on the first call, in table order; the reference stays valid until the program ends.
const std::vector<std::string>& SurfaceLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const SurfaceRecipe& r : kRecipes) n.push_back(r.name);
        return n;
    }();
    return names;
}

// A file that fails is noted and the rest are still written. Messages already in `errors` also
// make the result false.
bool SurfaceLibrary::Write(const std::string& contentDir, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(contentDir) / "resources" / kFolder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        errors.push_back(dir.string() + ": cannot be created: " + ec.message());
        return false;
    }
    for (const SurfaceRecipe& r : kRecipes) {
        std::string png = (dir / (std::string(r.name) + ".png")).string();
        if (!WritePng(png, r)) errors.push_back(png + ": cannot be written");
        nlohmann::ordered_json mat;
        mat["name"] = r.name;
        mat["shader"] = "Standard";
        mat["color"] = {1, 1, 1, 1};
        mat["mainTexture"] = Path(r.name);
        if (r.reflective) {
            mat["textures"] = {{"_ReflectionTex", nullptr}};
            mat["floats"] = {{"_Glossiness", 0.9}};
        } else if (r.gloss > 0) {
            mat["floats"] = {{"_Glossiness", r.gloss}};
        }
        std::ofstream out(dir / (std::string(r.name) + ".json"),
                          std::ios::binary | std::ios::trunc);
        out << mat.dump(2) << "\n";
        // A failed open leaves the stream failed, so this one test covers it too.
        if (!out)
            errors.push_back((dir / (std::string(r.name) + ".json")).string() +
                             ": cannot be written");
    }
    std::string box = (dir / "Box.mesh").string();
    if (!UnitBox().SaveBinary(box)) errors.push_back(box + ": cannot be written");
    return errors.empty();
}

}  // namespace paddock::trackbuilder
