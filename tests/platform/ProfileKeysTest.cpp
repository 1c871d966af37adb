// The profile key table: the stored names and their types, and no key spelled out anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ProfileKeys.h"

namespace paddock {
namespace {

using T = ProfileType;

// One expected table entry. The defaults that do not belong to the key's type are compared too, so
// they have to be 0, 0.0f and "" in the table: VSync, an Int, expects 1, 0.0f and "".
struct Row {
    const char* name;
    T type;
    bool presenceTested;
    int32_t intDefault;
    float floatDefault;
    const char* stringDefault;
};

// The stored format, written out independently of the table: a renamed or retyped key shows here.
const Row kExpected[] = {
    {"PlayerName", T::String, true, 0, 0.0f, ""},
    {"TeamName", T::String, false, 0, 0.0f, ""},
    {"Gender", T::String, false, 0, 0.0f, ""},
    {"Age", T::String, false, 0, 0.0f, ""},
    {"Nation", T::Int, false, 0, 0.0f, ""},
    {"GenderValue", T::Int, false, 0, 0.0f, ""},
    {"PROFILECREATED", T::Flag, false, 0, 0.0f, ""},
    {"Sound", T::Float, true, 0, 1.0f, ""},
    {"MobileControlType", T::String, true, 0, 0.0f, "Touch"},
    {"MusicVolume", T::Float, true, 0, 1.0f, ""},
    {"EffectsVolume", T::Float, true, 0, 1.0f, ""},
    {"BINDSTEERLEFT", T::String, true, 0, 0.0f, "LeftArrow,A,PadLeftStickLeft,"},
    {"BINDSTEERRIGHT", T::String, true, 0, 0.0f, "RightArrow,D,PadLeftStickRight,"},
    {"BINDTHROTTLE", T::String, true, 0, 0.0f, "UpArrow,W,PadRightTrigger,PadLeftStickUp"},
    {"BINDBRAKE", T::String, true, 0, 0.0f, "DownArrow,S,PadLeftTrigger,PadLeftStickDown"},
    {"BINDNITRO", T::String, true, 0, 0.0f, "LeftShift,,PadX,"},
    {"BINDRESPAWN", T::String, true, 0, 0.0f, "Return,,PadBack,"},
    {"BINDCAMERA", T::String, true, 0, 0.0f, "V,,PadY,"},
    {"BINDLOOKBACK", T::String, true, 0, 0.0f, "C,,PadLeftShoulder,"},
    {"BINDPAUSE", T::String, true, 0, 0.0f, "Escape,,PadStart,"},
    {"DisplayMode", T::String, true, 0, 0.0f, "Windowed"},
    {"WindowSize", T::String, true, 0, 0.0f, "1280x720"},
    {"VSync", T::Int, true, 1, 0.0f, ""},
    {"FrameCap", T::Int, true, 0, 0.0f, ""},
    {"RenderScale", T::Int, true, 100, 0.0f, ""},
    {"GraphicsQuality", T::String, true, 0, 0.0f, "Medium"},
    {"MinimapRotates", T::Int, true, 0, 0.0f, ""},
    {"DriverView", T::Int, true, 0, 0.0f, ""},
    {"SpeedUnit", T::String, false, 0, 0.0f, "mph"},
    {"TrueSpeed", T::Flag, false, 0, 0.0f, ""},
    {"Difficulty", T::Int, false, 1, 0.0f, ""},
    {"PlayerCar", T::String, true, 0, 0.0f, ""},
    {"Laps", T::Int, true, 0, 0.0f, ""},
    {"Opponents", T::Int, false, 0, 0.0f, ""},
    {"RaceType", T::Int, true, 0, 0.0f, ""},
    {"PlayerVehicleIndex", T::Int, false, 0, 0.0f, ""},
    {"Currency", T::Int, true, 0, 0.0f, ""},
    {"ISSPONSORCHOOSEN", T::Flag, false, 0, 0.0f, ""},
    {"MAINSPONSOR", T::Int, false, 0, 0.0f, ""},
    {"TECHNICALDIRECTIR", T::Int, false, 0, 0.0f, ""},
    {"COMMERCIALMANAGER", T::Int, false, 0, 0.0f, ""},
    {"CHIEFDESIGNER", T::Int, false, 0, 0.0f, ""},
    {"DOCTOR", T::Int, false, 0, 0.0f, ""},
    {"ENGIENECOVER", T::Int, false, 0, 0.0f, ""},
    {"SIDEPODS", T::Int, false, 0, 0.0f, ""},
    {"FRONRWING", T::Int, false, 0, 0.0f, ""},
    {"REARWING", T::Int, false, 0, 0.0f, ""},
    {"TOPSPEEDMENU", T::Int, false, 0, 0.0f, ""},
    {"ACCELERATIONMENU", T::Int, false, 0, 0.0f, ""},
    {"HANDLINGMENU", T::Int, false, 0, 0.0f, ""},
    {"BREAKINGMENU", T::Int, false, 0, 0.0f, ""},
    {"TOPSPEED", T::Float, false, 0, 0.0f, ""},
    {"TIRESET1BUYED", T::Flag, false, 0, 0.0f, ""},
    {"TIRESET2BUYED", T::Flag, false, 0, 0.0f, ""},
    {"TIRESET3BUYED", T::Flag, false, 0, 0.0f, ""},
    {"ENGINESET1BUYED", T::Flag, false, 0, 0.0f, ""},
    {"ENGINESET2BUYED", T::Flag, false, 0, 0.0f, ""},
    {"ENGINESET3BUYED", T::Flag, false, 0, 0.0f, ""},
    {"WINGSET1BUYED", T::Flag, false, 0, 0.0f, ""},
    {"WINGSET2BUYED", T::Flag, false, 0, 0.0f, ""},
    {"WINGSET3BUYED", T::Flag, false, 0, 0.0f, ""},
    {"CONTINUECHAMPIONSHIP", T::Flag, false, 0, 0.0f, ""},
    {"OFFROAD", T::Flag, false, 0, 0.0f, ""},
};

// Equal sizes, unique names in the table and a match for each expected row together show that both
// hold the same keys. Their order does not matter, but a new key needs a row in kExpected as well.
TEST(ProfileKeysTest, TableHoldsEveryStoredKeyOnceWithItsTypeAndDefault) {
    const auto all = ProfileKeys::All();
    ASSERT_EQ(all.size(), std::size(kExpected));
    std::set<std::string> names;
    // The second part of insert's result is false when the name was already in the set, which
    // reports a duplicate by name.
    for (const ProfileKey& k : all) EXPECT_TRUE(names.insert(k.name).second) << k.name;
    for (const Row& row : kExpected) {
        SCOPED_TRACE(row.name);
        // Building a string makes this a comparison of text; two character pointers would compare
        // addresses.
        auto it = std::find_if(all.begin(), all.end(), [&](const ProfileKey& k) {
            return std::string(k.name) == row.name;
        });
        // Ends the whole test on a missing key, because the lines below dereference the iterator.
        // The rows after it are then not checked in that run.
        ASSERT_NE(it, all.end());
        EXPECT_EQ(it->type, row.type);
        EXPECT_EQ(it->presenceTested, row.presenceTested);
        EXPECT_EQ(it->intDefault, row.intDefault);
        EXPECT_EQ(it->floatDefault, row.floatDefault);
        // Compares the characters, and tells a null pointer from an empty string, so a key without
        // a text default must hold "".
        EXPECT_STREQ(it->stringDefault, row.stringDefault);
        // A table entry converted to a string must give the stored name itself.
        EXPECT_EQ(std::string(*it), row.name);
    }
}

TEST(ProfileKeysTest, ComposedKeysJoinPrefixNumberOrSceneAndSuffix) {
    using K = ProfileKeys;
    // Numbers are joined without padding: 10 gives TRACK10PLAYED and 1 gives TRACK1PLAYED.
    EXPECT_EQ(K::TrackPlayed(10), "TRACK10PLAYED");
    EXPECT_EQ(K::TrackPlayed(1), "TRACK1PLAYED");
    EXPECT_EQ(K::RacerPoints(12), "opponent12points");
    EXPECT_EQ(K::TeamPoints(9), "team9points");
    EXPECT_EQ(K::SponsorChosen(2), "SPONSOR2CHOOSEN");
    // A scene name follows the prefix directly, with no separator; the next line passes a
    // std::string in place of a literal.
    EXPECT_EQ(K::BestTime("speedway"), "BestTimespeedway");
    EXPECT_EQ(K::BestTimeFloat(std::string("speedway")), "BestTimeFloatspeedway");

    struct Family {
        const ComposedProfileKey& key;
        T type;
        // Both ends are included. Families listed with 0, 0 have no numbered names to generate in
        // the loop below.
        int first, last;
    };
    const Family families[] = {
        {K::SponsorChosen, T::Flag, 1, 4}, {K::TrackPlayed, T::Flag, 1, 10},
        {K::RacerPoints, T::Int, 1, 18},   {K::TeamPoints, T::Int, 1, 9},
        {K::BestTime, T::String, 0, 0},    {K::BestTimeFloat, T::Float, 0, 0},
        {K::LapRecords, T::String, 0, 0},  {K::GhostLap, T::String, 0, 0}};
    // A family added to the table fails here until it is listed above with its type and range.
    ASSERT_EQ(K::AllComposed().size(), std::size(families));
    // No composed key may read as a fixed one, and none as another family's.
    std::set<std::string> names;
    // Starting with the fixed names lets one set find both kinds of clash: a later insert fails
    // whether the name belongs to a fixed key or to another family.
    for (const ProfileKey& k : K::All()) names.insert(k.name);
    for (const Family& f : families) {
        SCOPED_TRACE(f.key.prefix);
        EXPECT_EQ(f.key.type, f.type);
        EXPECT_EQ(f.key.first, f.first);
        EXPECT_EQ(f.key.last, f.last);
        // The n > 0 test keeps a 0 to 0 range from running once with number 0. The four numbered
        // families give 4 + 10 + 18 + 9 = 41 names, which must all be new to the set.
        for (int n = f.first; n <= f.last && n > 0; ++n)
            EXPECT_TRUE(names.insert(f.key(n)).second) << f.key(n);
    }
}

// A key spelled out at a PlayerPrefs call, in place of the table's constant.
std::vector<std::string> KeyLiterals(const std::string& source) {
    // Matches a call whose first argument begins with a quote, with any white space, line breaks
    // included, around the parenthesis. The \b keeps a longer identifier that merely ends in W
    // from matching. Being static, the expression is compiled once, not for each file scanned.
    static const std::regex call(
        R"((PlayerPrefs::(Has|Get|Set|Delete)\w*|MenuWidgets::(Flag|AddInt)|\bW::(Flag|AddInt))\s*\(\s*")");
    std::vector<std::string> found;
    // A default-built iterator marks the end. Each hit is the text from the function name up to
    // the opening quote, such as PlayerPrefs::SetInt(", so it shows the call and not the key.
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// Shows that the pattern can match at all, without which the scan of the sources below would pass
// for nothing. A new accessor that takes a key needs a place in the pattern and a sample here.
TEST(ProfileKeysTest, ScanFindsKeyLiteralsAtCalls) {
    EXPECT_EQ(KeyLiterals("PlayerPrefs::SetInt(\"Laps\", 3);").size(), 1u);
    // The literal may stand on the next line and be only the start of a composed key.
    EXPECT_EQ(KeyLiterals("PlayerPrefs::GetString(\n    \"BestTime\" + scene)").size(), 1u);
    EXPECT_EQ(KeyLiterals("if (W::Flag(\"PROFILECREATED\")) {}").size(), 1u);
    EXPECT_TRUE(KeyLiterals("PlayerPrefs::SetInt(ProfileKeys::Laps, 3);").empty());
    EXPECT_TRUE(KeyLiterals("PlayerPrefs::SetInt(car->name, 1);").empty());
}

TEST(ProfileKeysTest, NoSourceSpellsOutAProfileKey) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(PADDOCK_SOURCE_DIR)) {
        const std::string ext = e.path().extension().string();
        // Folders and files with other extensions are passed over before they are counted or
        // opened.
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        // ADD_FAILURE does not stop the test, so one run lists the hits of all files.
        for (const std::string& hit : KeyLiterals(text.str()))
            ADD_FAILURE() << e.path().string() << ": " << hit
                          << "...: name the key in platform/ProfileKeys.h";
    }
    // A wrong or nearly empty folder would give no hits and look like success; the file count
    // rules that out.
    EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace paddock
