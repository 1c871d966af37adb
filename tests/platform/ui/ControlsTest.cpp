// Slider, text field, drop-down and toggle behaviour.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace paddock::test {
namespace {

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

class SliderValue : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValue, IsClampedAndRounded) {
    UiWorld w;
    auto* s = MakeRect(MakeCanvas(), "Slider", {})->AddComponent<Slider>();
    // The range and rounding are set before the value, because SetValue applies the limits in
    // force when it is called.
    s->minValue = GetParam().min;
    s->maxValue = GetParam().max;
    s->wholeNumbers = GetParam().whole;
    s->SetValue(GetParam().set);
    EXPECT_FLOAT_EQ(s->value(), GetParam().expected);
}

void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name;
}

// 42.6 and 42.4 lie on either side of the half, so truncating or always rounding up would fail one
// of them. NaN compares false with everything and can slip through an ordinary clamp, so its
// result is pinned to the minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValue,
    ::testing::Values(SliderCase{"InRange", 0, 1, false, 0.25f, 0.25f},
                      SliderCase{"AboveTheMaximum", 0, 1, false, 1.5f, 1.0f},
                      SliderCase{"BelowTheMinimum", 0, 1, false, -3, 0},
                      SliderCase{"WholeRoundsUp", 0, 100, true, 42.6f, 43},
                      SliderCase{"WholeAboveTheMaximum", 0, 100, true, 250, 100},
                      SliderCase{"WholeRoundsDown", 0, 100, true, 42.4f, 42},
                      SliderCase{"RangeAroundZero", -5, 5, false, 0, 0},
                      SliderCase{"NotANumberGivesTheMinimum", 0, 1, false, NAN, 0}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

TEST(Slider, NotifiesOnlyRealChangesAndFollowsThePointer) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    // Track from x 100 to 500, with a fill and a handle inside it.
    GameObject* go = MakeRect(canvas, "Volume", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40}});
    go->AddComponent<Image>();
    GameObject* fillArea =
        MakeRect(go, "Fill Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    GameObject* fill = MakeRect(fillArea, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* s = go->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Only the first of these three calls reaches the listener: the second repeats the value, and
    // the third changes it silently. The fill follows even the silent change, through its right
    // anchor, which sits at the value's share of the range.
    s->SetValue(0.5f);
    s->SetValue(0.5f);
    s->SetValueWithoutNotify(0.7f);
    EXPECT_EQ(seen, std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.7f);

    // The track starts at x 100 and is 400 long, so (200 - 100) / 400 = 0.25.
    UIInput::PointerDownAt({200, 120});  // a quarter along the track
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    // This would be (600 - 100) / 400 = 1.25, clamped to 1. The drag carries on although the
    // pointer has left the track.
    UIInput::PointerMoveAt({600, 120});  // dragged past the end
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    UIInput::PointerUpAt({600, 120});
    // Were the slider still held, x 300 would set it to 0.5.
    UIInput::PointerMoveAt({300, 120});  // no longer held
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    EXPECT_FLOAT_EQ(s->fillRect->GetWorldRect().width, 400);

    s->interactable = false;
    // The same spot gave 0.25 earlier; a slider that is not interactable must keep its 1.
    UIInput::ClickAt({200, 120});
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
}

// A limit of 0 means no limit. Each typed entry is delivered separately, so a case can test what a
// later entry does to text already accepted.
struct FieldCase {
    const char* what;
    InputField::ContentType type;
    int limit;
    std::vector<std::string> typed;  // "\b" is a backspace
    std::string expected;
};

class FieldTyping : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTyping, KeepsWhatTheRulesAllow) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, "PlayerName", {});
    go->AddComponent<Image>();
    auto* f = go->AddComponent<InputField>();
    f->contentType = GetParam().type;
    f->characterLimit = GetParam().limit;
    // Typed text goes to the focused field, so the test stops here if the press did not focus it;
    // the comparison at the end would mean nothing.
    ASSERT_TRUE(UIInput::Press("PlayerName"));
    ASSERT_TRUE(f->isFocused());
    for (const std::string& t : GetParam().typed) {
        if (t == "\b") {
            UIInput::Backspace();
        } else {
            UIInput::TypeText(t);
        }
    }
    EXPECT_EQ(f->text(), GetParam().expected) << GetParam().what;
}

using CT = InputField::ContentType;
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.what;
}

// Limits and backspace work on code points, not bytes: the umlauts take two bytes each in UTF-8,
// yet a limit of 3 keeps three of them. In the broken text, \x80 is a continuation byte with no
// lead and \xE6\x9D a three-byte sequence cut short; both go, and their neighbours stay. The
// literal is split after \x80 because the "a" that follows would be read as another hex digit. A
// minus is taken only at the start, a second decimal point is refused, and a name loses leading
// and doubled spaces and gets capitals at word starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldTyping,
    ::testing::Values(
        FieldCase{"plain", CT::Standard, 0, {"Ayrton", " ", "S."}, "Ayrton S."},
        FieldCase{"backspace", CT::Standard, 0, {"Lewiss", "\b"}, "Lewis"},
        FieldCase{"backspace on empty", CT::Standard, 0, {"\b", "\b", "a"}, "a"},
        FieldCase{
            "backspace removes a whole character", CT::Standard, 0, {"Räikkö", "\b"}, "Räikk"},
        FieldCase{"limit", CT::Standard, 5, {"Schumacher"}, "Schum"},
        FieldCase{"limit counts characters", CT::Standard, 3, {"ÄÖÜß"}, "ÄÖÜ"},
        FieldCase{
            "limit frees up after backspace", CT::Standard, 3, {"abc", "d", "\b", "x"}, "abx"},
        FieldCase{"control characters refused", CT::Standard, 0, {"a\tb\nc"}, "abc"},
        FieldCase{
            "greek and cyrillic", CT::Standard, 0, {"Σπύρος", " ", "Дмитрий"}, "Σπύρος Дмитрий"},
        FieldCase{"limit counts code points of any length",
                  CT::Standard,
                  20,
                  {"Дмитрий Александрович"},
                  "Дмитрий Александрови"},
        FieldCase{"limit stops before a four-byte character",
                  CT::Standard,
                  3,
                  {"ab", "🏎🏎"},
                  "ab🏎"},
        FieldCase{
            "backspace removes a four-byte character", CT::Standard, 0, {"Kimi🏎", "\b"}, "Kimi"},
        FieldCase{"broken bytes are dropped",
                  CT::Standard,
                  0,
                  {"\xC5\x81uk\x80"
                   "as\xE6\x9D"
                   "z"},
                  "Łukasz"},
        FieldCase{
            "name takes letters of other scripts", CT::Name, 0, {"Łukasz Żółw"}, "Łukasz Żółw"},
        FieldCase{"integer", CT::IntegerNumber, 0, {"2a5", "-", "."}, "25"},
        FieldCase{"integer leading minus", CT::IntegerNumber, 0, {"-", "1", "-", "2"}, "-12"},
        FieldCase{"integer with limit", CT::IntegerNumber, 2, {"1234"}, "12"},
        FieldCase{"decimal", CT::DecimalNumber, 0, {"3.1.4"}, "3.14"},
        FieldCase{"alphanumeric", CT::Alphanumeric, 0, {"F-1 team 9"}, "F1team9"},
        FieldCase{"pin", CT::Pin, 0, {"12ab34"}, "1234"},
        FieldCase{"name", CT::Name, 0, {" juan  manuel o'neil"}, "Juan Manuel O'neil"}),
    [](const auto& info) {
        std::string n = info.param.what;
        // Parameter names must be unique within the suite, so two descriptions that differ only in
        // punctuation would clash once replaced.
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(InputField, FocusEditEventsAndLabel) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, "TeamName", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 40}});
    go->AddComponent<Image>();
    auto* label = MakeRect(go, "Text", {})->AddComponent<Text>();
    label->raycastTarget = false;
    auto* placeholder = MakeRect(go, "Placeholder", {})->AddComponent<Text>();
    placeholder->raycastTarget = false;
    auto* f = go->AddComponent<InputField>();
    f->textComponent = label;
    f->placeholder = placeholder;
    std::vector<std::string> changes, ends;
    f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    w.engine.RunFrames(1);  // Start

    UIInput::TypeText("x");  // not focused yet
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    UIInput::ClickAt({10, 10});
    EXPECT_TRUE(f->isFocused());
    UIInput::TypeText("Red");
    // Empty input changes nothing and so must not raise a second change event.
    UIInput::TypeText("");
    EXPECT_EQ(label->text, "Red");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(changes, std::vector<std::string>{"Red"});
    // Submitting drops the focus and reports the finished text once.
    UIInput::Submit();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Red"});

    // A click elsewhere also ends the edit.
    UIInput::ClickAt({10, 10});
    // Focusing again keeps the text and puts the edit at its end, so one backspace turns "Red"
    // into "Re".
    UIInput::Backspace();
    UIInput::ClickAt({900, 600});
    EXPECT_EQ(ends, (std::vector<std::string>{"Red", "Re"}));
    UIInput::TypeText("zzz");
    EXPECT_EQ(f->text(), "Re");

    // Game code obeys the rules too; a masked field shows asterisks.
    f->contentType = InputField::ContentType::Pin;
    f->characterLimit = 3;
    // The limit cuts 98765 to 987. The field keeps the real digits; only the label is masked, with
    // one asterisk for each.
    f->SetText("98765");
    EXPECT_EQ(f->text(), "987");
    EXPECT_EQ(label->text, "***");

    f->interactable = false;
    UIInput::ClickAt({10, 10});
    EXPECT_FALSE(f->isFocused());
}

TEST(Dropdown, ValueCaptionAndTheOpenList) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, "Nation", {{0, 0}, {0, 0}, {0, 0}, {100, 500}, {200, 30}});
    go->AddComponent<Image>();
    auto* caption = MakeRect(go, "Label", {})->AddComponent<Text>();
    auto* flag = MakeRect(go, "Flag", {})->AddComponent<Image>();
    auto* d = go->AddComponent<Dropdown>();
    d->captionText = caption;
    d->captionImage = flag;
    d->AddOptions({"Brazil", "Finland", "Germany"});
    // Only Finland gets a picture, so the flag has to be hidden for the other options and shown
    // for this one.
    d->options[1].image = std::make_shared<Texture2D>(4, 4);
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    w.engine.RunFrames(1);
    EXPECT_EQ(caption->text, "Brazil");
    EXPECT_FALSE(flag->enabled());

    // Out-of-range values clamp to the ends: 7 becomes 2, the last index, and -1 becomes 0. The
    // repeated 2 in between is no change, so the listener sees just 2 and 0.
    d->SetValue(7);
    EXPECT_EQ(d->value(), 2);
    d->SetValue(2);
    d->SetValue(-1);
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));

    // The drop-down covers x 100 to 300 and y 500 to 530, so this lands on it.
    UIInput::ClickAt({150, 515});
    ASSERT_TRUE(d->IsExpanded());
    EXPECT_NE(GameObject::Find("Item 2: Germany"), nullptr);
    // Rows hang below the drop-down, one per option.
    Rect row1 = RectTransform::WorldRectOf(GameObject::Find("Item 1: Finland"));
    // Rows are as tall as the drop-down and stack down from its bottom edge at 500: row 0 takes
    // 470 to 500, row 1 takes 440 to 470.
    EXPECT_EQ(row1, Rect(100, 440, 200, 30));
    UIInput::ClickAt(row1.center());
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(caption->text, "Finland");
    EXPECT_TRUE(flag->enabled());
    EXPECT_EQ(flag->sprite, d->options[1].image);
    // Closing removes the rows from the scene at once, with no frame run in between.
    EXPECT_EQ(GameObject::Find("Item 2: Germany"), nullptr);

    // A press outside the list closes it without a change, and lands on nothing else.
    UIInput::ClickAt({150, 515});
    ASSERT_TRUE(d->IsExpanded());
    UIInput::ClickAt({1000, 100});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));

    // Chosen by name, as a scripted run does; closing the scene with the list open is safe.
    UIInput::Press("Nation");
    EXPECT_TRUE(UIInput::Press("Item 0: Brazil"));
    EXPECT_EQ(d->value(), 0);
    UIInput::Press("Nation");
    // A frame passes with the list still open, so the scene change that follows has to tear down
    // an expanded drop-down.
    w.engine.RunFrames(1);
    w.engine.NewScene("Next");
}

// Where the open list goes on the 1280x720 canvas: below when it fits, above when only that
// fits, resting on the bottom edge when neither side has the room, rows shrunk when the list
// is taller than the screen. Every row stays on the screen.
TEST(Dropdown, TheOpenListStaysOnTheScreen) {
    struct Case {
        const char* name;
        float bottom;  // of the 200x30 drop-down (canvas px)
        int options;
        float listTop, rowHeight;
    };
    // Three rows need 90. With the bottom at 500 they fit below; at 60 they do not, so the list
    // sits on the drop-down's top edge and reaches 60 + 30 + 90 = 180. Fourteen rows need 420,
    // more than the 300 below or the 390 above, so the list stands on y 0. Forty-eight would need
    // 1440, so each row shrinks to 720 / 48 = 15.
    const Case cases[] = {
        {"below", 500, 3, 500, 30},
        {"above", 60, 3, 180, 30},
        {"onTheBottomEdge", 300, 14, 420, 30},
        {"rowsShrink", 300, 48, 720, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the lookups by name below from meeting the list of an
        // earlier one.
        UiWorld w;
        GameObject* canvas = MakeCanvas();
        GameObject* go =
            MakeRect(canvas, "Nation", {{0, 0}, {0, 0}, {0, 0}, {100, c.bottom}, {200, 30}});
        go->AddComponent<Image>();
        auto* d = go->AddComponent<Dropdown>();
        std::vector<std::string> names;
        for (int i = 0; i < c.options; ++i) names.push_back("Option" + std::to_string(i));
        d->AddOptions(names);
        d->Show();
        ASSERT_TRUE(d->IsExpanded());
        Rect list = RectTransform::WorldRectOf(GameObject::Find("Dropdown List"));
        EXPECT_FLOAT_EQ(list.max().y, c.listTop);
        // The list is exactly its rows, with no padding or border added.
        EXPECT_FLOAT_EQ(list.height, c.rowHeight * static_cast<float>(c.options));
        EXPECT_GE(list.y, 0);
        EXPECT_LE(list.max().y, 720);
        // The last row is the lowest, so it is the first that would fall off the bottom of the
        // screen.
        Rect last = RectTransform::WorldRectOf(
            GameObject::Find("Item " + std::to_string(c.options - 1) + ": " + names.back()));
        EXPECT_FLOAT_EQ(last.height, c.rowHeight);
        EXPECT_GE(last.y, 0);
    }
}

TEST(Toggle, ClickFlipsAndShowsTheMark) {
    UiWorld w;
    GameObject* go = MakeRect(MakeCanvas(), "Sound", {});
    go->AddComponent<Image>();
    auto* mark = MakeRect(go, "Checkmark", {})->AddComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A toggle starts on, so the first press switches it off. The listener gets the state after
    // the flip, which is why false comes first.
    UIInput::Press("Sound");
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->enabled());
    UIInput::Press("Sound");
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace paddock::test
