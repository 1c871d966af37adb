// The track list's pictures: each of the menu's ten tracks shows the renderer's view over its
// start (tools/trackpictures), drawn from the track source that is there now, and no two of
// them are the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "career/MenuScript.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/render/Texture2D.h"

namespace paddock::test {
namespace {

// Checks the track pictures in two ways: each must carry the hash of the track source on disk, and
// each pair must differ enough in colour. Read loads both the source and the stored hash, and
// gives an empty string when a file cannot be opened. The test loads the menu scene for its track
// list, collects one picture per track in list order, and then compares the pairs by index.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The tool's hash of a track source: FNV-1a, 64 bits, in hex.
std::string SourceHash(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned bytes matter: a signed char above 127 would be sign-extended and change the upper
    // bits of the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[24];
    // Padding to 16 digits keeps leading zeros, so the text can be compared as a string. The
    // buffer has room for them and the terminator.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// Mean difference of the colour channels, 0..255.
double MeanDifference(Texture2D& a, Texture2D& b) {
    // Four bytes make a pixel, and the fourth is skipped. The loop follows the first picture's
    // size, so the second must be at least as large and the first must not be empty. For 512 by
    // 288 the sum is divided by 147456 * 3 = 442368.
    const std::vector<uint8_t>&pa = a.pixels(), &pb = b.pixels();
    double sum = 0;
    for (size_t i = 0; i < pa.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int(pa[i + c]) - int(pb[i + c]));
    }
    return sum / (pa.size() / 4 * 3);
}

TEST(TrackPictures, EachTrackShowsItsOwnRenderedStartDrawnFromTheSourceAsItIs) {
    PlayerPrefs::DeleteAll();
    Resources::ClearCache();
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    Engine engine(o);
    EngineAssembly::Assemble(engine, {.sound = EngineAssembly::Sound::None, .input = false});
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    MenuScript* menu = GameObject::Find("Menu")->GetComponent<MenuScript>();
    ASSERT_EQ(menu->raceTracks.size(), 10u);

    std::vector<std::shared_ptr<Texture2D>> pictures;
    for (const RaceTracks& track : menu->raceTracks) {
        SCOPED_TRACE(track.sceneName);
        auto view = Resources::Load<Texture2D>("Menu/Tracks/View_" + track.sceneName);
        ASSERT_TRUE(view) << "no picture drawn: cmake --build build --target track_pictures";
        // Compares the objects and not their pixels, so the list must hold the very texture that
        // loading by this name returns.
        EXPECT_EQ(track.trackImage, view) << "the list shows another picture";
        EXPECT_EQ(view->width(), 512);
        EXPECT_EQ(view->height(), 288);
        const std::string source =
            Read(std::string(TRACK_SOURCES) + "/" + track.sceneName + ".track.json");
        // An unreadable source would otherwise be hashed as empty text and reported as a changed
        // track.
        ASSERT_FALSE(source.empty());
        std::string drawnFrom =
            Read(std::string(TRACK_PICTURES) + "/View_" + track.sceneName + ".hash");
        // The hash file may end in a line break of either style, which the computed hash does not
        // have.
        while (!drawnFrom.empty() && (drawnFrom.back() == '\n' || drawnFrom.back() == '\r'))
            drawnFrom.pop_back();
        EXPECT_EQ(drawnFrom, SourceHash(source))
            << "the track changed since its picture was drawn: cmake --build build --target "
               "track_pictures, and commit the pictures";
        pictures.push_back(view);
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Starting at i + 1 compares each pair once and no picture with itself: 45 pairs for ten
        // tracks.
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_GT(MeanDifference(*pictures[i], *pictures[j]), 2.0)
                << menu->raceTracks[i].sceneName << " and " << menu->raceTracks[j].sceneName
                << " look the same";
        }
    }
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace paddock::test
