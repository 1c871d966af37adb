/*
 * Round-trips meshes, terrain and materials through real files and checks both what survives and
 * how bad input is refused. Each test writes its files below a temporary content root, then asks
 * Resources for them by path without extension, so lookup, parsing and caching are exercised
 * together. Resources is shared state: the fixture swaps its root and empties its cache around
 * each test. A refused file shows up as a null result, and for meshes and terrain also as a reason
 * in the captured log.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/Debug.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TerrainData.h"

namespace paddock::test {
namespace {

// A content folder of its own, removed afterwards; resources load from it meanwhile.
class RenderDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "paddock-render-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs the writable buffer, and root_
        // can only be taken from pattern after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "resources" / "Textures");
        std::filesystem::create_directories(root_ / "resources" / "Meshes");
        oldRoot_ = Resources::contentRoot();
        Resources::SetContentRoot(root_.string());
        // The cache is emptied after the switch so that a path loaded under the previous root
        // cannot answer for a file written here.
        Resources::ClearCache();
    }
    // Cached objects go first and the old root comes back before the folder is deleted, so
    // Resources never points at a removed directory.
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetContentRoot(oldRoot_);
        std::filesystem::remove_all(root_);
    }
    // Takes the file name with its extension, while Resources::Load takes the same relative path
    // without it.
    std::string Res(const std::string& rel) const { return (root_ / "resources" / rel).string(); }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // following Load. The target folder must already exist, because ofstream creates none.
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(Res(rel), std::ios::binary) << bytes;
    }
    std::filesystem::path root_;
    std::string oldRoot_;
};

// Builds seven vertices: six in a zigzag (x from 0 to 5, z alternating 0 and 1) and a copy of
// vertex 0. Part 0 has one triangle and part 1 has two, which reuse vertices 1 and 2. The uv list
// is sized from the vertices, so it has to be filled after them.
std::shared_ptr<Mesh> TwoPartMesh() {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 6; ++i) m->vertices.push_back({float(i), 0, float(i % 2)});
    m->vertices.push_back({0, 0, 0});  // a duplicate position that must survive
    m->uv.assign(m->vertices.size(), {0.5f, 0.25f});
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({3, 4, 5, 6, 1, 2}, 1);
    m->RecalculateNormals();
    return m;
}

TEST_F(RenderDataTest, MeshRoundTripsThroughBothFileFormsWithoutMergingVertices) {
    auto m = TwoPartMesh();
    ASSERT_TRUE(m->SaveBinary(Res("Meshes/Road.mesh")));
    // The JSON form gives no normals, so the size check in the loop shows that loading makes them.
    // Vertices 0 and 3 share a position and are used by different parts; both must remain, hence
    // the count of 4 below.
    Write("Meshes/Kerb.json",
          R"({"vertices": [0,0,0, 1,0,0, 0,0,1, 0,0,0], "subMeshes": [[0,2,1], [3,2,1]]})");
    for (const char* path : {"Meshes/Road", "Meshes/Kerb"}) {
        auto loaded = Resources::Load<Mesh>(path);
        ASSERT_TRUE(loaded) << path;
        EXPECT_EQ(loaded->subMeshCount(), 2);
        EXPECT_EQ(loaded->path, path);
        EXPECT_EQ(loaded->normals.size(), loaded->vertices.size()) << "normals made when absent";
    }
    auto road = Resources::Load<Mesh>("Meshes/Road");
    EXPECT_EQ(road->vertices, m->vertices);
    EXPECT_EQ(road->GetTriangles(1), m->GetTriangles(1));
    // One triangle from part 0 plus two from part 1.
    EXPECT_EQ(road->triangleCount(), 3);
    EXPECT_EQ(road->uv.size(), 7u);
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Kerb")->vertices.size(), 4u);
    // road still holds the first result, so equal pointers prove that the second Load returned the
    // same object.
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Road").get(), road.get()) << "loaded once, shared";
}

TEST_F(RenderDataTest, BrokenMeshFilesAreRefusedWithAReason) {
    auto m = TwoPartMesh();
    ASSERT_TRUE(m->SaveBinary(Res("Meshes/Good.mesh")));
    std::ifstream in(Res("Meshes/Good.mesh"), std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), {});
    // Each case breaks one thing and names the text the log must contain. Index.json refers to
    // vertex 7 of a single vertex, and Partial.json has two indices where a triangle needs three.
    // Infinite.mesh overwrites bytes 20 to 23, the first coordinate of vertex 0, with a float
    // infinity; the explicit length 4 keeps the zero bytes in the string. In Huge.json, 1e39 is
    // beyond the float range of about 3.4e38.
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"Meshes/Cut.mesh", good.substr(0, good.size() - 5), "truncated"},
        {"Meshes/Magic.mesh", "XXXX" + good.substr(4), "bad magic"},
        {"Meshes/Index.json", R"({"vertices": [0,0,0], "subMeshes": [[0,0,7]]})",
         "outside the 1 vertices"},
        {"Meshes/Partial.json", R"({"vertices": [0,0,0, 1,1,1], "subMeshes": [[0,1]]})",
         "multiple of 3"},
        {"Meshes/Text.json", "not json", "not a JSON object"},
        // A corner at infinity would make a collider and its ray grid without bounds.
        {"Meshes/Infinite.mesh",
         good.substr(0, 20) + std::string("\0\0\x80\x7f", 4) + good.substr(24),
         "vertex 0 has a coordinate that is not a finite number"},
        {"Meshes/Huge.json", R"({"vertices": [0,0,0, 1e39,0,0, 0,0,1], "subMeshes": [[0,1,2]]})",
         "vertex 1 has a coordinate that is not a finite number"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.bytes);
        // A fresh capture for each case, so a reason logged for an earlier file cannot satisfy
        // this one.
        LogCapture log;
        std::string path = c.file;
        // Cuts the extension: "Meshes/Cut.mesh" is loaded as "Meshes/Cut". The base names differ,
        // so each load finds its own file.
        path = path.substr(0, path.rfind('.'));
        EXPECT_FALSE(Resources::Load<Mesh>(path)) << c.file;
        EXPECT_TRUE(log.ContainsSubstring(c.reason)) << c.file;
    }
}

TEST_F(RenderDataTest, TerrainDataRoundTripsAndReadsOneAlphamapCell) {
    // 2 x 2 pixels of 4 channels make 16 bytes, with 8 bytes to a row.
    ASSERT_NE(stbi_write_png(Res("Textures/Grass.png").c_str(), 2, 2, 4,
                             std::string(16, '\x80').data(), 8),
              0);
    auto t = std::make_shared<TerrainData>();
    t->size = {200, 30, 100};
    t->SetHeightmapResolution(5);
    // Writes two samples in row 2 from column 1: (1, 2) becomes 0.5 and (2, 2) becomes 1.0. With a
    // terrain height of 30 they read back as 15 and 30.
    t->SetHeights(1, 2, 2, 1, {0.5f, 1.0f});
    t->SetAlphamapResolution(4, 2, 3);
    t->SetAlphamaps(2, 1, 1, 1, {0.4f, 0.4f, 0.2f});
    t->terrainLayers.resize(3);
    t->terrainLayers[1].diffuseTexture = Resources::Load<Texture2D>("Textures/Grass");
    t->terrainLayers[1].tileSize = {4, 8};
    ASSERT_TRUE(t->terrainLayers[1].diffuseTexture);
    ASSERT_TRUE(t->SaveBinary(Res("Track.terrain")));

    auto loaded = Resources::Load<TerrainData>("Track");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->heightmapResolution(), 5);
    EXPECT_FLOAT_EQ(loaded->GetHeight(2, 2), 30.0f);
    EXPECT_FLOAT_EQ(loaded->GetHeight(1, 2), 15.0f);
    // Normalised coordinates span the 4 intervals between 5 samples: 0.375 * 4 = 1.5 and 0.5 * 4 =
    // 2, halfway between the two samples set above, so (15 + 30) / 2 = 22.5.
    EXPECT_FLOAT_EQ(loaded->GetInterpolatedHeight(0.375f, 0.5f), 22.5f);
    std::vector<float> cell = loaded->GetAlphamaps(2, 1, 1, 1);
    EXPECT_EQ(cell, (std::vector<float>{0.4f, 0.4f, 0.2f}));
    EXPECT_EQ(loaded->GetAlphamaps(0, 0, 1, 1), (std::vector<float>{1, 0, 0}))
        << "untouched cells are layer 0";
    // In a map 4 wide and 2 high, column 9 clamps to 3 and row -3 clamps to 0.
    EXPECT_EQ(loaded->GetAlphamaps(9, -3, 1, 1), loaded->GetAlphamaps(3, 0, 1, 1))
        << "outside reads the edge";
    ASSERT_EQ(loaded->terrainLayers.size(), 3u);
    // Equal pointers mean the loaded layer resolved to the texture already in the cache, not to a
    // second copy.
    EXPECT_EQ(loaded->terrainLayers[1].diffuseTexture.get(),
              t->terrainLayers[1].diffuseTexture.get());
    EXPECT_EQ(loaded->terrainLayers[1].tileSize.y, 8.0f);

    Write("Bad.terrain", "PTRN\x01\0\0\0\xff\xff\xff\xff");
    LogCapture log;
    EXPECT_FALSE(Resources::Load<TerrainData>("Bad"));
    EXPECT_TRUE(log.ContainsSubstring("Terrain"));
    // A file cut short in its maps is refused, not read past its end.
    std::ifstream in(Res("Track.terrain"), std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), {});
    Write("Cut.terrain", whole.substr(0, whole.size() - 6));
    EXPECT_FALSE(Resources::Load<TerrainData>("Cut"));
    EXPECT_TRUE(log.ContainsSubstring("truncated height or alphamap data"));
    // An infinite width (bytes 12..15: after the magic, version and resolution) would scale
    // the collider's cells to infinity.
    Write("Wide.terrain", whole.substr(0, 12) + std::string("\0\0\x80\x7f", 4) + whole.substr(16));
    EXPECT_FALSE(Resources::Load<TerrainData>("Wide"));
    EXPECT_TRUE(log.ContainsSubstring("size must be positive and at most 1e6 m"));
}

TEST_F(RenderDataTest, MaterialLoadsTexturesAndARendererCopiesItsOwn) {
    ASSERT_NE(stbi_write_png(Res("Textures/Asphalt.png").c_str(), 1, 1, 4, "\x10\x20\x30\xff", 4),
              0);
    // SetUp makes only the Textures and Meshes folders.
    std::filesystem::create_directories(root_ / "resources" / "Material");
    Write("Material/Road.json", R"({"shader": "Standard", "color": [0.5, 0.5, 0.5],
        "mainTexture": "Textures/Asphalt", "textures": {"_ReflectionTex": null, "_Detail": "Textures/Nope"},
        "floats": {"_Glossiness": 0.25}})");
    // Capturing has to start before the load, since the missing texture is reported while the
    // material is read. That report does not make the load fail.
    LogCapture log;
    auto m = Resources::Load<Material>("Material/Road");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "Road");
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->width(), 1);
    EXPECT_NEAR(m->mainTexture->GetPixel(0, 0).g, 0x20 / 255.0f, 1e-6f);
    // A null entry in the file keeps the slot known but empty, so HasTexture is true while
    // GetTexture gives nothing.
    EXPECT_TRUE(m->HasTexture("_ReflectionTex"));
    EXPECT_FALSE(m->GetTexture("_ReflectionTex"));
    EXPECT_TRUE(log.ContainsSubstring("Textures/Nope")) << "a missing texture is reported";
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);

    MeshRenderer r;
    // Both slots share one material. The first material() call puts a private copy in slot 0 and
    // leaves slot 1 alone; later calls return that same copy.
    r.materials = {m, m};
    auto own = r.material();
    own->mainTexture = nullptr;
    EXPECT_TRUE(m->mainTexture) << "the shared material is untouched";
    EXPECT_EQ(r.materials[0], own);
    EXPECT_EQ(r.materials[1], m);
    EXPECT_EQ(r.material(), own) << "copied once";

    // A colour of the wrong type refuses the whole material, unlike a missing texture.
    Write("Material/Broken.json", R"({"color": "red"})");
    EXPECT_FALSE(Resources::Load<Material>("Material/Broken"));
}

}  // namespace
}  // namespace paddock::test
