#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/render/SplatMap.h"
#include "platform/render/TerrainData.h"

namespace paddock::test {
namespace {

// The two weights a cell gets when the map holds `sets` distinct blends. Set 0 has a -0 and
// set 1 a +0 in the same place, which compare equal as floats but must come back as written.
std::vector<float> Blend(int cell, int sets) {
    int s = cell % sets;
    if (s == 0) return {-0.0f, 1.0f};
    return {static_cast<float>(s - 1) / 7.0f, 0.0f};
}

bool SameBits(const float* a, const std::vector<float>& b) {
    return std::memcmp(a, b.data(), b.size() * sizeof(float)) == 0;
}

TEST(SplatMapTest, EveryCellReadsBackBitForBitWhateverTheNumberOfBlends) {
    struct Case {
        int sets;
        size_t bytesPerCell;
    };
    // 300 x 300 cells give room for more blends than a two-byte index holds.
    const Case cases[] = {{1, 1}, {256, 1}, {257, 2}, {65536, 2}, {65537, 8}, {90000, 8}};
    for (const Case& c : cases) {
        SplatMap map;
        map.Reset(300, 300, 2);
        for (int cell = 0; cell < 300 * 300; ++cell)
            map.SetCell(cell % 300, cell / 300, Blend(cell, c.sets).data());
        EXPECT_EQ(map.bytesPerCell(), c.bytesPerCell) << c.sets << " blends";
        int wrong = 0;
        for (int cell = 0; cell < 300 * 300; ++cell)
            wrong += !SameBits(map.Cell(cell % 300, cell / 300), Blend(cell, c.sets));
        EXPECT_EQ(wrong, 0) << c.sets << " blends";
    }
}

TEST(SplatMapTest, ResetStartsOnLayerZeroAndDropsEarlierBlends) {
    SplatMap map;
    map.Reset(20, 20, 3);
    for (int i = 0; i < 400; ++i) {
        const float w[3] = {0.5f, static_cast<float>(i), 0};
        map.SetCell(i % 20, i / 20, w);
    }
    ASSERT_EQ(map.bytesPerCell(), 2u);
    map.Reset(0, 4, 3);
    EXPECT_EQ(map.width(), 1) << "sizes below 1 count as 1";
    EXPECT_EQ(map.bytesPerCell(), 1u);
    for (int y = 0; y < 4; ++y) EXPECT_TRUE(SameBits(map.Cell(0, y), {1, 0, 0}));
}

// A terrain with many blends, some written with short lists that leave later layers alone,
// survives its file.
TEST(SplatMapTest, TerrainFileKeepsEveryBlendAndShortListsKeepLaterLayers) {
    auto t = std::make_shared<TerrainData>();
    t->SetHeightmapResolution(3);
    t->SetAlphamapResolution(40, 30, 3);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) t->SetAlphamaps(x, y, 1, 1, {x / 40.0f, y / 30.0f, 0.25f});
    }
    t->SetAlphamaps(5, 6, 2, 1, {0.0f, 0.5f, 0.75f, 0.125f});  // second cell: first two only
    std::string pattern =
        (std::filesystem::temp_directory_path() / "paddock-splat-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string file = pattern + "/Map.terrain";
    ASSERT_TRUE(t->SaveBinary(file));
    auto loaded = TerrainData::LoadFile(file);
    std::filesystem::remove_all(pattern);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->alphamapWidth(), 40);
    ASSERT_EQ(loaded->alphamapHeight(), 30);
    EXPECT_EQ(loaded->GetAlphamaps(5, 6, 1, 1), (std::vector<float>{0.0f, 0.5f, 0.75f}));
    EXPECT_EQ(loaded->GetAlphamaps(6, 6, 1, 1), (std::vector<float>{0.125f, 6 / 30.0f, 0.25f}));
    EXPECT_EQ(loaded->GetAlphamaps(0, 0, 40, 30), t->GetAlphamaps(0, 0, 40, 30));
    EXPECT_EQ(loaded->GetAlphamap(39, 29, 0), 39 / 40.0f);
}

}  // namespace
}  // namespace paddock::test
