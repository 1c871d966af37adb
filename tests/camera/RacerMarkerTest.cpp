// Racer labels (texts per display format, when they show), pointers, the waypoint arrow and
// blinking texts.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "CameraFixture.h"
#include "camera/RacerName.h"
#include "camera/RacerPointer.h"
#include "camera/TextAlpha.h"
#include "camera/WaypointArrow.h"
#include "platform/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

// The player's car stands at the origin with rank 4, and the tests place racers and labels around
// it. The ranks are plain values set by hand, so a case can choose any pair of them.
class Markers : public CameraFixture {
  protected:
    Markers() {
        player_ = Car("Player", {0, 0, 0}, 4);
        player_->tag = "Player";
    }
    // The object's name matters: labels print it, as in "4  Player" for the fixture's own car.
    static GameObject* Car(const std::string& name, Vector3 at, int rank) {
        GameObject* car = Make(name, at);
        car->AddComponent<Statistics>()->rank = rank;  // no race here: the rank stays as set
        return car;
    }
    static void SetRank(GameObject* car, int rank) { car->GetComponent<Statistics>()->rank = rank; }
    /// A label on `racer` with a child drawing its backdrop.
    RacerName* Label(GameObject* racer, RacerName::DisplayFormat format) {
        GameObject* go = Make("RacerName");
        text_ = go->AddComponent<TextMesh>();
        backdrop_ = Make("Backdrop", {}, go->transform())->AddComponent<MeshRenderer>();
        auto* label = go->AddComponent<RacerName>();
        label->displayFormat = format;
        label->target = racer;
        return label;
    }

    GameObject* player_ = nullptr;
    TextMesh* text_ = nullptr;
    MeshRenderer* backdrop_ = nullptr;
};

TEST_F(Markers, LabelTextsPerDisplayFormat) {
    using F = RacerName::DisplayFormat;
    struct Case {
        F format;
        const char* text;
    };
    // 12.9 m away: the metres are cut, not rounded.
    const Case cases[] = {{F::Rank, "3"},
                          {F::RankAndName, "3  Rossi"},
                          {F::NameAndDistance, "Rossi  12M"},
                          {F::RankNameDistance, "3  Rossi  12M"}};
    GameObject* racer = Car("Rossi", {0, 0, 12.9f}, 3);
    RacerName* label = Label(racer, F::Rank);
    // Puts the label right on the racer, so the distance to the player at the origin is 12.9.
    label->positionOffset = {0, 0, 0};
    for (const Case& c : cases) {
        label->displayFormat = c.format;
        engine_.RunFrames(2);  // the distance is measured from where the last frame left it
        EXPECT_EQ(text_->text, c.text) << static_cast<int>(c.format);
        EXPECT_TRUE(backdrop_->enabled());
    }
}

// The default offset shows in the numbers: 1.75 down and 0.5 back along the world's z axis,
// although the racer is turned by 70 degrees.
TEST_F(Markers, LabelSitsBelowTheRacerAndTakesItsHeading) {
    GameObject* racer = Car("Rossi", {5, 1, 10}, 3);
    // Pitch and roll are set too, to show that the label takes over the heading of 70 and keeps
    // its own x and z angles.
    racer->transform()->SetEulerAngles({10, 70, 5});
    RacerName* label = Label(racer, RacerName::DisplayFormat::Rank);
    label->transform()->SetEulerAngles({20, 0, 0});
    engine_.RunFrames(1);
    const Vector3 p = label->transform()->position();
    EXPECT_NEAR(p.x, 5, 1e-4f);
    EXPECT_NEAR(p.y, 1 - 1.75f, 1e-4f) << "the offset is subtracted";
    EXPECT_NEAR(p.z, 10 - 0.5f, 1e-4f);
    const Vector3 e = label->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 20, 0.01f);
    EXPECT_NEAR(e.y, 70, 0.01f);
    EXPECT_NEAR(e.z, 0, 0.01f);
}

// The label's turn is worked out from its own Euler x and z angles and the racer's heading;
// whatever the label was turned to before, the result is the same bits as that.
TEST_F(Markers, LabelTurnsExactlyAsFromItsOwnEulerAngles) {
    const float kInf = std::numeric_limits<float>::infinity();
    const Quaternion cases[] = {
        Quaternion::identity(),
        {0, 1, 0, 0},  // half a turn
        {-0.0f, 0.3826834f, -0.0f, 0.9238795f},
        {0, -0.7071068f, 0, 0.7071068f},
        {0, 0.9999f, 0, -0.0141f},  // w below zero
        {0, 1e-30f, 0, 1e-30f},     // too small to normalize
        {0.2f, 0.5f, 0, 0.8f},      // tilted: taken apart in full
        {0, 0.5f, 1e-6f, 0.8f},
        {0, kInf, 0, 1},  // normalized to a NaN turn about the vertical
    };
    GameObject* racer = Car("Rossi", {0, 0, 10}, 3);
    // The tilt makes the heading read back from the transform differ in its last bits from the
    // value written here, so the expectation below reads it again.
    racer->transform()->SetEulerAngles({3, 123.4f, -2});
    RacerName* label = Label(racer, RacerName::DisplayFormat::Rank);
    engine_.RunFrames(1);
    // Comparing bit patterns lets a NaN equal itself and tells -0 from 0. Comparing the floats
    // would do neither.
    auto bits = [](Quaternion q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    for (const Quaternion& q : cases) {
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z << " " << q.w);
        Transform* t = label->transform();
        t->SetLocalRotation(q);
        // Read back from the transform, not from q, so the angles are those of the rotation as the
        // transform holds it. The label has no parent, so its local and world rotations describe
        // the same turn.
        const Vector3 own = t->rotation().eulerAngles();
        const float heading = racer->transform()->eulerAngles().y;
        const Quaternion expected = Quaternion::Euler(own.x, heading, own.z).normalized();
        engine_.RunFrames(1);
        EXPECT_EQ(bits(t->localRotation()), bits(expected));
        // The label now starts from its own result. Going through Euler angles and back may change
        // the last bits, so the second expectation is worked out from the first result instead of
        // assumed equal to it.
        engine_.RunFrames(1);  // and again from the turn it was given
        const Vector3 again = expected.eulerAngles();
        EXPECT_EQ(bits(t->localRotation()),
                  bits(Quaternion::Euler(again.x, heading, again.z).normalized()));
    }
}

// The first three rows vary only the position and the last three only the ranks. With onlyAhead
// set, rank 3 is labelled for a player ranked 4 but not for one ranked 5, and a leader sees no
// label on rank 2.
TEST_F(Markers, LabelShowsOnlyForRacersAheadAndNearEnough) {
    struct Case {
        const char* what;
        Vector3 racerAt;
        int playerRank, racerRank;
        bool onlyAhead;
        bool shown;
    };
    const Case cases[] = {
        {"near, in front", {0, 0, 20}, 4, 3, false, true},
        {"31 m away", {0, 0, 31}, 4, 3, false, false},
        {"behind the player", {0, 0, -5}, 4, 3, false, false},
        {"directly ahead in the ranking", {0, 0, 20}, 4, 3, true, true},
        {"two places ahead", {0, 0, 20}, 5, 3, true, false},
        {"the player leads", {0, 0, 20}, 1, 2, true, false},
    };
    for (const Case& c : cases) {
        GameObject* racer = Car("Rossi", c.racerAt, c.racerRank);
        RacerName* label = Label(racer, RacerName::DisplayFormat::Rank);
        label->positionOffset = {0, 0, 0};
        label->onlyShowRankAhead = c.onlyAhead;
        SetRank(player_, c.playerRank);
        // The first frame moves the label to the racer, and the second judges it by the distance
        // from there.
        engine_.RunFrames(2);
        EXPECT_EQ(!text_->text.empty(), c.shown) << c.what;
        EXPECT_EQ(backdrop_->enabled(), c.shown) << c.what;
        // The player counts as ahead only in the row that puts the racer at z = -5.
        EXPECT_EQ(label->playerAhead(), c.racerAt.z < 0) << c.what;
        // Removes both objects so that the next row starts with a single racer and a single label.
        Object::Destroy(label->gameObject());
        Object::Destroy(racer);
    }
}

// Renderers are swapped and added after the label has already run, so a list gathered once at the
// start would miss them.
TEST_F(Markers, LabelBackdropsFollowTheLabelsChildrenFromFrameToFrame) {
    GameObject* racer = Car("Rossi", {0, 0, 20}, 3);
    RacerName* label = Label(racer, RacerName::DisplayFormat::Rank);
    label->positionOffset = {0, 0, 0};
    engine_.RunFrames(2);
    ASSERT_TRUE(backdrop_->enabled());

    GameObject* backdrop = backdrop_->gameObject();
    // Destroys the renderer but keeps its object, so the child stays the same while its component
    // is a new one.
    Object::Destroy(backdrop_);
    auto* replaced = backdrop->AddComponent<MeshRenderer>();
    auto* added = Make("Second backdrop", {}, label->transform())->AddComponent<MeshRenderer>();
    // Out of range the label must switch its backdrops off, which shows that it reached both new
    // renderers. Coming back into range checks the other direction.
    racer->transform()->SetPosition({0, 0, 100});
    engine_.RunFrames(2);
    EXPECT_FALSE(replaced->enabled());
    EXPECT_FALSE(added->enabled());
    racer->transform()->SetPosition({0, 0, 20});
    engine_.RunFrames(2);
    EXPECT_TRUE(replaced->enabled());
    EXPECT_TRUE(added->enabled());
}

// The player's rank of 4 is not one place ahead of itself, so the second rule hides the label that
// the first one shows.
TEST_F(Markers, ThePlayersOwnLabelShowsUnlessOnlyTheRankAheadIsLabelled) {
    RacerName* label = Label(player_, RacerName::DisplayFormat::RankAndName);
    engine_.RunFrames(2);
    EXPECT_EQ(text_->text, "4  Player");
    label->onlyShowRankAhead = true;
    engine_.RunFrames(1);
    EXPECT_EQ(text_->text, "");
    EXPECT_FALSE(backdrop_->enabled());
}

TEST_F(Markers, PointerFollowsTheRacerAtItsHeight) {
    GameObject* racer = Car("Rossi", {3, 1, 4}, 2);
    GameObject* go = Make("Pointer", {0, 2, 0});
    auto* pointer = go->AddComponent<RacerPointer>();
    EXPECT_FLOAT_EQ(pointer->height, 25);
    pointer->target = racer;
    engine_.RunFrames(1);
    // The height is the pointer's own starting y plus its setting, 2 + 25 = 27. It stays 27 when
    // the racer climbs from 1 to 6, as only x and z are followed.
    EXPECT_EQ(go->transform()->position(), (Vector3{3, 27, 4}));
    racer->transform()->SetPosition({-8, 6, 40});
    engine_.RunFrames(1);
    EXPECT_EQ(go->transform()->position(), (Vector3{-8, 27, 40}));
}

// The arrow is at (0, 0, 2), level with both nodes. Node 0 lies straight ahead at yaw 0 and node 1
// exactly to the side at yaw 90, so a turn towards 90 proves that currentNodeNumber picks the
// node. The component sits on the player's car, not on the arrow.
class Arrow : public Markers {
  protected:
    Arrow() {
        GameObject* camGo = Make("ChaseCamera");
        cam_ = camGo->AddComponent<Camera>();
        arrow_ = Make("WaypointArrow", {0, 0, 2}, camGo->transform());
        stats_ = player_->GetComponent<Statistics>();
        stats_->path = {Make("000", {0, 0, 50}), Make("001", {100, 0, 2})};
        stats_->currentNodeNumber = 1;
        player_->AddComponent<WaypointArrow>();
    }
    float Yaw() const { return arrow_->transform()->eulerAngles().y; }
    Camera* cam_ = nullptr;
    GameObject* arrow_ = nullptr;
    Statistics* stats_ = nullptr;
};

TEST_F(Arrow, TurnsFastWhenFarOffAndSlowsAsItLinesUp) {
    std::vector<float> turns;
    float last = Yaw();
    for (int i = 0; i < 120; ++i) {
        engine_.RunFrames(1);
        turns.push_back(Yaw() - last);
        last = Yaw();
    }
    // Each frame closes dt x 2 of what is left (a catch-up, not a fixed rate).
    EXPECT_NEAR(turns[0], 90 * 2 / 60.0f, 0.05f);
    // The first turn is 3 degrees. After 60 frames about 11.8 degrees are left, so the turn there
    // is about 0.39.
    EXPECT_GT(turns[0], 5 * turns[60]);
    float before60 = 0;
    for (int i = 0; i < 60; ++i) before60 += turns[i];
    EXPECT_NEAR(turns[60], (90 - before60) * 2 / 60.0f, 0.02f);
    // Each frame leaves 29/30 of the angle, so after 120 frames about 1.5 degrees remain and the
    // yaw is near 88.5.
    EXPECT_NEAR(Yaw(), 90 - 90 * std::pow(1 - 2 / 60.0f, 120), 0.5f);
    // Up is the world's up: the next node is level with the arrow.
    EXPECT_NEAR(arrow_->transform()->eulerAngles().x, 0, 0.01f);
}

// The component can bring the arrow back because it runs on the player's car, which stays active
// while the arrow's object is switched off.
TEST_F(Arrow, HidesAfterTheFinishAndWhileItsCameraIsOff) {
    engine_.RunFrames(1);
    EXPECT_TRUE(arrow_->activeSelf());
    cam_->SetEnabled(false);
    engine_.RunFrames(1);
    EXPECT_FALSE(arrow_->activeSelf()) << "the cockpit camera is shown";
    cam_->SetEnabled(true);
    engine_.RunFrames(1);
    EXPECT_TRUE(arrow_->activeSelf());
    stats_->knockedOut = true;
    engine_.RunFrames(1);
    EXPECT_FALSE(arrow_->activeSelf());
    // Cleared before the finish flag is set, so that the finish alone has to keep the arrow
    // hidden.
    stats_->knockedOut = false;
    stats_->finishedRace = true;
    engine_.RunFrames(1);
    EXPECT_FALSE(arrow_->activeSelf());
}

TEST_F(Arrow, OnlyThePlayersCarTurnsIt) {
    player_->tag = "opponent1";
    engine_.RunFrames(30);
    EXPECT_NEAR(Yaw(), 0, 1e-4f);
    player_->tag = "Player";
    // currentNodeNumber is still 1, so it now points past the end of an empty route, and the arrow
    // must simply hold still.
    stats_->path.clear();
    engine_.RunFrames(30);
    EXPECT_NEAR(Yaw(), 0, 1e-4f) << "no route yet";
}

// Three seconds of frames are recorded first and judged afterwards, since a peak can be recognised
// only once the next sample is known.
TEST_F(CameraFixture, BlinkingTextPeaksOncePerSecondAndHoldsWhileEmpty) {
    GameObject* go = Make("Message");
    auto* text = go->AddComponent<Text>();
    text->text = "WRONG WAY";
    go->AddComponent<TextAlpha>();
    std::vector<float> alpha;
    for (int i = 0; i < 180; ++i) {
        engine_.RunFrames(1);
        alpha.push_back(text->color.a);
    }
    int peaks = 0;
    float lowest = 1;
    for (size_t i = 1; i + 1 < alpha.size(); ++i) {
        // A peak is a sample near full opacity with no higher neighbour. The first and last
        // samples lack a neighbour and are left out.
        if (alpha[i] > 0.97f && alpha[i] >= alpha[i - 1] && alpha[i] >= alpha[i + 1]) ++peaks;
        lowest = std::min(lowest, alpha[i]);
    }
    EXPECT_EQ(peaks, 3) << "three seconds, one full opacity each";
    EXPECT_LT(lowest, 0.03f);
    EXPECT_FLOAT_EQ(text->color.r, 1) << "the colour stays";

    text->text = "";
    // Whatever opacity the blink had reached is the value to hold, so it is taken before more
    // frames run.
    const float held = text->color.a;
    engine_.RunFrames(20);
    EXPECT_FLOAT_EQ(text->color.a, held);
    // The text is filled again so that being disabled is the one remaining reason for the opacity
    // to stay put.
    text->text = "GO";
    text->SetEnabled(false);
    engine_.RunFrames(20);
    EXPECT_FLOAT_EQ(text->color.a, held) << "a disabled text does not blink";
}

}  // namespace
}  // namespace paddock::test
