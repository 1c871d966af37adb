// Without a window, assets keep only what the game's logic reads: meshes load without normals
// and uv, and pictures are decoded when something first reads their pixels.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace paddock::test {
namespace {

class HeadlessAssetTest : public ::testing::Test {
  protected:
    // mkdtemp overwrites the X's in place, so it needs a writable string, and dir_ is taken from
    // it only afterwards.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "paddock-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The headless switch outlives a single test. Resetting it here, which runs even after a
        // failed ASSERT, keeps it from leaking into the next one.
        Application::SetHeadless(false);
        std::filesystem::remove_all(dir_);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

// Five zigzag vertices and three triangles in two submeshes, so a load that lost the second
// submesh would show. Normals come last because they are worked out from the vertices and
// triangles.
std::shared_ptr<Mesh> Strip() {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 5; ++i) m->vertices.push_back({float(i), float(i % 2), 0});
    m->uv.assign(5, {0.25f, 0.5f});
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({1, 2, 3, 2, 3, 4}, 1);
    m->RecalculateNormals();
    return m;
}

TEST_F(HeadlessAssetTest, MeshesLoadTheSameShapeWithoutNormalsOrUv) {
    auto m = Strip();
    ASSERT_TRUE(m->SaveBinary(File("Strip.mesh")));
    // Loaded before the switch is set, to serve as the full version for comparison.
    auto windowed = Mesh::LoadFile(File("Strip.mesh"));
    Application::SetHeadless(true);
    auto headless = Mesh::LoadFile(File("Strip.mesh"));
    ASSERT_TRUE(windowed && headless);
    EXPECT_EQ(windowed->normals.size(), 5u);
    EXPECT_EQ(windowed->uv.size(), 5u);
    EXPECT_TRUE(headless->normals.empty());
    EXPECT_TRUE(headless->uv.empty());
    EXPECT_EQ(headless->vertices, m->vertices);
    EXPECT_EQ(headless->triangles(), m->triangles());
    EXPECT_EQ(headless->bounds.max(), windowed->bounds.max());

    // Skipping the normals and uv must not skip the check that they are all there.
    std::ifstream in(File("Strip.mesh"), std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), {});
    // Vertices and normals take 12 bytes each and uv 8, so uv ends at 20 + 120 + 40 = 180. Keeping
    // 176 bytes cuts into the last uv, which the headless load does not keep.
    const size_t uvEnd = 20 + 5 * 12 * 2 + 5 * 8;
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(File("Cut.mesh"), std::ios::binary) << whole.substr(0, uvEnd - 4);
    LogCapture log;
    EXPECT_FALSE(Mesh::LoadFile(File("Cut.mesh")));
    EXPECT_TRUE(log.ContainsSubstring("truncated"));
}

TEST_F(HeadlessAssetTest, PicturesDecodeWhenFirstReadAndMatchAWindowedLoad) {
    // 3 x 2 pixels, each one different, so a flipped or shifted decode shows.
    std::string rgba;
    for (int i = 0; i < 6; ++i) rgba += {char(40 * i), char(255 - 40 * i), char(7 * i), '\xff'};
    // 12 is the bytes in a row, 3 pixels of 4; the call returns 0 on failure.
    ASSERT_NE(stbi_write_png(File("Sign.png").c_str(), 3, 2, 4, rgba.data(), 12), 0);
    auto windowed = Texture2D::LoadFile(File("Sign.png"));
    Application::SetHeadless(true);
    auto headless = Texture2D::LoadFile(File("Sign.png"));
    // A separate texture whose pixels nobody has read, so that SetPixel below is its first access
    // and has to bring about the decode itself.
    auto written = Texture2D::LoadFile(File("Sign.png"));
    ASSERT_TRUE(windowed && headless && written);
    // The size is asked for before any pixel, so it must be right without a read having come
    // first.
    EXPECT_EQ(headless->width(), 3);
    EXPECT_EQ(headless->height(), 2);
    EXPECT_EQ(headless->GetPixel(2, 0).r, windowed->GetPixel(2, 0).r);
    EXPECT_EQ(headless->pixels(), windowed->pixels());
    written->SetPixel(0, 1, Color{0, 0, 0, 0});  // the write lands on the decoded picture
    EXPECT_EQ(written->GetPixel(0, 1).a, 0.0f);
    // An untouched neighbour still matches, so the write did not land on a blank picture.
    EXPECT_EQ(written->GetPixel(1, 1).r, windowed->GetPixel(1, 1).r);

    // A broken file must fail at the load, even headless, and not later at the first pixel read.
    std::ofstream(File("Text.png")) << "not a picture";
    LogCapture log;
    EXPECT_FALSE(Texture2D::LoadFile(File("Text.png")));
    EXPECT_TRUE(log.ContainsSubstring("Text.png"));
}

}  // namespace
}  // namespace paddock::test
