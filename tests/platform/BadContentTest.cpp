// Content files that are not what they should be: a folder in a file's place, a name cut by a
// NUL, JSON nested deep enough to run a reader out of stack, numbers past what a field holds,
// a template inside itself, scene names that leave the scenes folder. Each is refused with the
// file and the reason; nothing crashes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ProbeComponents.h"
#include "engine/core/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;

// JSON lists inside one another, `depth` levels.
std::string Lists(size_t depth) {
    // Lists(2) gives "[[]]". The brackets stand on one line, so level n opens at column n and a
    // refusal can be matched to the exact column.
    return std::string(depth, '[') + std::string(depth, ']');
}
// A scene object with a child with a child..., `objects` deep (two JSON levels each).
std::string ObjectChain(size_t objects) {
    // Each link is 30 characters long and opens two levels, its object and its "children" list,
    // and the "End" object adds one more, so n links make 2n + 1 levels. A limit of 128 is used up
    // after 64 links, or 1920 characters, which puts the first level too many at column 1921.
    // Changing the text of a link moves that column in the tests below.
    std::string s;
    for (size_t i = 0; i < objects; ++i) s += "{\"name\": \"Link\", \"children\": [";
    s += "{\"name\": \"End\"}";
    for (size_t i = 0; i < objects; ++i) s += "]}";
    return s;
}

// A content folder of its own with the layers of the fixtures, removed afterwards.
class BadContent : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string,
        // and root_ can be taken from the pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "paddock-bad-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "resources" / "Templates");
        fs::copy_file(fs::path(PLATFORM_FIXTURES) / "layers.json", root_ / "layers.json");
        Write("scenes/build.json", R"({"scenes": ["Numbers"]})");
        // Resources is reached through static calls, so what it has cached is not tied to this
        // fixture. Clearing it both here and in TearDown keeps templates of one test from
        // answering for another test's files.
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        fs::remove_all(root_);
    }
    std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before any reader opens the file.
        std::ofstream(Path(rel), std::ios::binary) << text;
    }
    EngineOptions Options() const {
        EngineOptions o;
        o.contentRoot = root_.string();
        return o;
    }

    fs::path root_;
};

TEST_F(BadContent, AFileThatIsNoReadableJsonIsRefusedWithFileAndReason) {
    fs::create_directories(root_ / "folder.json");
    struct Case {
        std::string file;
        std::string text;  // written unless empty
        std::string reason;
    };
    // The positions can be counted off: the 129th bracket of Lists(129) is at column 129, and in
    // the second line of syntax.json the word "tru" ends at column 10, so the closing brace at
    // column 11 is where it goes wrong. The name with a NUL gives its length, 10, because a plain
    // literal would end at the NUL. 1e400 is past the largest double, about 1.8e308.
    const Case cases[] = {
        {"folder.json", "", "folder.json: is a folder, not a file"},
        {"missing.json", "", "missing.json: cannot be read"},
        {std::string("name\0.json", 10), "", "the file name holds a NUL character"},
        {"lists.json", Lists(129), "lists.json:1:129: nested deeper than 128 levels"},
        {"chain.json", ObjectChain(100000), "chain.json:1:1921: nested deeper than 128 levels"},
        {"overflow.json", R"({"a": 1e400})", "overflow.json: parse error: number overflow"},
        {"syntax.json", "{\n  \"a\": tru}", "syntax.json:2:11: parse error: syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The folder, the missing file and the name with a NUL have no text, so nothing is written
        // for them and the reader meets the path as it is.
        if (!c.text.empty()) Write(c.file, c.text);
        nlohmann::json doc;
        std::string error;
        EXPECT_FALSE(ContentFile::ReadJson(Path(c.file), doc, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // At the limit a file still reads.
    Write("deepest.json", Lists(128));
    nlohmann::json doc;
    std::string error;
    EXPECT_TRUE(ContentFile::ReadJson(Path("deepest.json"), doc, error)) << error;
}

TEST_F(BadContent, AResourceNameWithAControlCharacterNamesNoFile) {
    Engine engine(Options());
    Write("resources/Names.txt", "one\n");
    Write("resources/Templates/Box.json", R"({"name": "Box"})");
    // Names.txt and Templates/Box.json exist, so a lookup that cut the name at the NUL or dropped
    // the control character would find something. All three ways of asking, for the path, the text
    // and the template, must turn the name away.
    for (const std::string& name : {std::string("Names\0.txt", 10), std::string("Templates\0", 10),
                                    std::string("Names\n"), std::string("Templates/Box\x1b")}) {
        EXPECT_EQ(Resources::FileFor(name, ".json"), "") << name;
        EXPECT_FALSE(Resources::LoadText(name).has_value()) << name;
        EXPECT_EQ(Resources::LoadTemplate(name), nullptr) << name;
    }
    // The same two files load under their plain names, which shows that the refusals above came
    // from the names and not from the files.
    EXPECT_EQ(Resources::LoadText("Names").value_or(""), "one\n");
    EXPECT_NE(Resources::LoadTemplate("Templates/Box"), nullptr);
}

TEST_F(BadContent, ATemplateThatHoldsItselfIsRefused) {
    Engine engine(Options());
    // Through an instance of itself, and through a reference by way of another template.
    Write("resources/Templates/Loop.json",
          R"({"name": "Loop", "children": [{"template": "Templates/Loop"}]})");
    Write(
        "resources/Templates/A.json",
        R"({"name": "A", "components": [{"type": "Probe", "prefab": {"resource": "Templates/B"}}]})");
    Write("resources/Templates/B.json",
          R"({"name": "B", "children": [{"template": "Templates/A"}]})");
    // Loop comes back to itself in one step, A in two: its Probe refers to B, and B has A as a
    // child. A loader that only compared a template with its direct children would miss the
    // second.
    for (const char* t : {"Templates/Loop", "Templates/A"}) {
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate(t), nullptr) << t;
        EXPECT_TRUE(log.ContainsSubstring("holds itself")) << t;
    }
}

TEST_F(BadContent, ATemplateNestedPastTheLimitIsRefusedAndOneJustUnderItLoads) {
    Engine engine(Options());
    Write("resources/Templates/Deep.json", ObjectChain(100000));
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Templates/Deep"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("Deep.json:1:1921: nested deeper than 128 levels"));
    // 63 objects below the root: 127 levels, each object made, copied and destroyed.
    Write("resources/Templates/Tall.json", ObjectChain(63));
    // ObjectChain(63) has 64 objects, the root being the first "Link". Find starts at the root's
    // children, so "Link/Link/Link" reaches the fourth object of the copy.
    GameObject* tall = Resources::LoadTemplate("Templates/Tall");
    ASSERT_NE(tall, nullptr);
    Scene& scene = engine.NewScene("Tall");
    GameObject* copy = Object::Instantiate(tall);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->transform()->Find(std::string("Link/Link/Link")), nullptr);
    scene.DestroyImmediate(copy);
}

TEST_F(BadContent, NumbersPastWhatAFieldHoldsAreRefused) {
    struct Case {
        const char* object;
        const char* reason;
    };
    // Each number is sound JSON and fits a double or a 64-bit integer, so only the check against
    // the field can refuse it. 1e39 is past the largest float, about 3.4e38. 4294967296 is 2^32
    // and 1099511627776 is 2^40; cut to 32 bits both would become 0 and pass for an ordinary
    // value.
    const Case cases[] = {
        {R"({"name": "A", "position": [0, 1e39, 0]})",
         "/objects/0/position: expected [x, y, z], each within ±3.4e38"},
        {R"({"name": "A", "components": [{"type": "Rigidbody", "mass": 1e39}]})",
         "/objects/0/components/0/mass: expected a number within ±3.4e38, found 1e+39"},
        {R"({"name": "A", "components": [{"type": "Probe", "count": 4294967296}]})",
         "/objects/0/components/0/count: expected a whole number from -2147483648 to 2147483647"},
        {R"({"name": "A", "layer": 1099511627776})", "/objects/0/layer: unknown layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The scene has to be called Numbers, the one name in the build list that SetUp writes.
        // Each case overwrites the file and then starts an engine of its own.
        Write("scenes/Numbers.json", std::string(R"({"objects": [)") + c.object + "]}");
        Engine engine(Options());
        LogCapture log;
        EXPECT_FALSE(engine.LoadSceneNow("Numbers"));
        EXPECT_TRUE(log.ContainsSubstring(std::string("Numbers.json: ") + c.reason));
    }
}

TEST_F(BadContent, BuildListNamesStayInsideTheScenesFolder) {
    for (const std::string& name :
         {std::string("../../etc/passwd"), std::string("sub/Scene"), std::string("a\\\\b"),
          std::string(""), std::string("Menu\\u0000"), std::string("line\\nbreak")}) {
        SCOPED_TRACE(name);
        Write("scenes/build.json", R"({"scenes": ["Numbers", ")" + name + R"("]})");
        BuildList list;
        LogCapture log;
        EXPECT_FALSE(list.Load(Path("scenes/build.json")));
        // One bad name refuses the whole list: "Numbers" stands before it and is valid, yet it is
        // not kept either.
        EXPECT_TRUE(list.names().empty());
        EXPECT_TRUE(log.ContainsSubstring("is not a scene name")) << name;
        EXPECT_TRUE(log.ContainsSubstring(Path("scenes/build.json")));
    }
    Write("scenes/build.json", R"({"scenes": ["Numbers", "speed way", "Track-2"]})");
    BuildList list;
    EXPECT_TRUE(list.Load(Path("scenes/build.json")));
    EXPECT_EQ(list.names().size(), 3u);
}

}  // namespace
}  // namespace paddock::test
