// The difficulty chosen in the menu reaches the race: every opponent on the speedway's grid is
// scaled by its level's pace as it is placed, and the player's car keeps its own figures.
#include <gtest/gtest.h>

#include <string>

#include "career/Difficulty.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"

namespace paddock::test {
namespace {

// The parameter is the level, so each one gets a test, an engine and a race of its own.
class DifficultyField : public ::testing::TestWithParam<Difficulty::Level> {};

TEST_P(DifficultyField, ScalesEveryOpponentAndLeavesThePlayersCar) {
    // Clearing comes first, because doing it after Store would wipe the chosen level. All the
    // settings are in place before the scene loads.
    PlayerPrefs::DeleteAll();
    Difficulty::Store(GetParam());
    PlayerPrefs::SetInt(ProfileKeys::RaceType, 1);  // a circuit race
    PlayerPrefs::SetInt(ProfileKeys::Laps, 3);
    PlayerPrefs::SetInt(ProfileKeys::Opponents, 17);
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    Engine engine(o);
    ASSERT_TRUE(engine.LoadSceneNow("speedway"));
    engine.RunFrames(1);
    const Difficulty::Pace pace = Difficulty::PaceOf(GetParam());
    int opponents = 0, players = 0;
    for (Statistics* racer : engine.scene()->FindObjectsOfType<Statistics>()) {
        GameObject* car = racer->gameObject();
        auto* controller = car->GetComponent<Car_Controller>();
        ASSERT_NE(controller, nullptr);
        if (car->CompareTag("Player")) {
            ++players;
            // The player's car is compared with its own starting figure, so this holds at each
            // level.
            EXPECT_EQ(controller->topSpeed, controller->topSpeedStart) << "no upgrade, no scaling";
            continue;
        }
        ++opponents;
        // The tag is read as eight characters and then a number: "Opponent12" gives 12, which
        // loads "Opponents/Opponent12". A tag with no number there would make stoi throw.
        const int n = std::stoi(car->tag.str().substr(8));
        // The expected figures come from the template, so retuning a car does not break the test.
        GameObject* authored = Resources::LoadTemplate("Opponents/Opponent" + std::to_string(n));
        ASSERT_NE(authored, nullptr);
        const auto* own = authored->GetComponent<Car_Controller>();
        // Top speed and torque share one factor, while the caution speed below has its own. The
        // comparison allows for float rounding.
        EXPECT_FLOAT_EQ(controller->topSpeed, own->topSpeed * pace.speed) << car->tag.str();
        EXPECT_FLOAT_EQ(controller->engineTorque, own->engineTorque * pace.speed) << car->tag.str();
        EXPECT_FLOAT_EQ(car->GetComponent<OpponentControl>()->cautionSpeed,
                        authored->GetComponent<OpponentControl>()->cautionSpeed * pace.caution)
            << car->tag.str();
    }
    // Without these counts an empty grid would pass, as the loop would check nothing. The 17
    // matches the setting stored above.
    EXPECT_EQ(players, 1);
    EXPECT_EQ(opponents, 17);
    PlayerPrefs::DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(Levels, DifficultyField,
                         ::testing::Values(Difficulty::Level::Easy, Difficulty::Level::Medium,
                                           Difficulty::Level::Hard),
                         [](const ::testing::TestParamInfo<Difficulty::Level>& info) {
                             // The name becomes part of the test's name, so GoogleTest needs it to
                             // be unique and free of spaces and punctuation.
                             return std::string(Difficulty::Name(info.param));
                         });

// Easy is slower and more careful than medium, hard quicker and bolder: the levels are in order.
TEST(Difficulty, LevelsAreInOrderOfPace) {
    const auto easy = Difficulty::PaceOf(Difficulty::Level::Easy);
    const auto medium = Difficulty::PaceOf(Difficulty::Level::Medium);
    const auto hard = Difficulty::PaceOf(Difficulty::Level::Hard);
    EXPECT_LT(easy.speed, medium.speed);
    EXPECT_LT(medium.speed, hard.speed);
    // This factor multiplies the caution speed, so a larger one means a bolder driver, not a more
    // careful one.
    EXPECT_LT(easy.caution, medium.caution);
    EXPECT_LT(medium.caution, hard.caution);
    // Exact equality is meant: multiplying by 1 leaves a template's figures unchanged, while a
    // factor merely close to 1 would shift them.
    EXPECT_EQ(medium.speed, 1.0f) << "medium races the templates as they are tuned";
    EXPECT_EQ(medium.caution, 1.0f);
}

}  // namespace
}  // namespace paddock::test
