// The menu's screen classes on their own, without a menu scene: the signed sponsor's livery on
// the team's models, and the money format of every menu label.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "career/MenuWidgets.h"
#include "career/TeamLivery.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace paddock::test {
namespace {

using Picture = TeamLivery::Picture;

// Four textures named after the list and the sponsor, e.g. "Crew2".
std::vector<Picture> Textures(const std::string& list, int count = 4) {
    std::vector<Picture> out;
    for (int k = 0; k < count; ++k) {
        // A single pixel is enough, since the tests compare textures by name and never draw them.
        out.push_back(std::make_shared<Texture2D>(1, 1));
        out.back()->name = list + std::to_string(k);
    }
    return out;
}

// Turns references into the pointers the livery works on. They point into the array passed in, so
// that array must outlive the livery; the fixture's members do, a temporary would not.
template <size_t N>
std::array<TeamLivery::Model, N> Models(const std::array<Ref<MeshRenderer>, N>& refs) {
    std::array<TeamLivery::Model, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = &refs[i];
    return out;
}

// Holds one set of models and texture lists for a whole team, with gaps left on purpose: a missing
// pilot, a missing crew member and a stock car without a material. Tests that loop over the models
// have to step around those three.
class TeamLiveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene must exist first, as the models created below belong to it.
        engine_.NewScene("Livery");
        for (Ref<MeshRenderer>& r : pilots_) r = Model();
        for (Ref<MeshRenderer>& r : crew_) r = Model();
        for (Ref<MeshRenderer>& r : stockCars_) r = Model();
        helmet_ = Model();
        garage_ = Model();
        // Left out of the scene, or drawn without a material: skipped.
        pilots_[1] = {};
        crew_[4] = {};
        // Kept in its own member so that a test can check afterwards that it still has no
        // material.
        bare_ = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
        stockCars_[19] = bare_;
    }

    // Every model gets a material of its own, so a texture found on one cannot have come from
    // painting another.
    Ref<MeshRenderer> Model() {
        auto* r = GameObject::Create("Model")->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>());
        return r;
    }
    // The material is used without a check, so this must not be called for the empty references or
    // the bare renderer.
    static std::string On(const Ref<MeshRenderer>& r) {
        const Picture& t = r->material()->mainTexture;
        return t ? t->name : "none";
    }

    // Declared first and therefore destroyed last, after the references to objects living in its
    // scene.
    Engine engine_;
    std::array<Ref<MeshRenderer>, 4> pilots_;
    std::array<Ref<MeshRenderer>, 5> crew_;
    std::array<Ref<MeshRenderer>, 20> stockCars_;
    Ref<MeshRenderer> helmet_, garage_, bare_;
    std::vector<Picture> pilotTextures_ = Textures("Pilot");
    std::vector<Picture> crewTextures_ = Textures("Crew");
    std::vector<Picture> garageTextures_ = Textures("Garage");
    std::vector<Picture> helmetTextures_ = Textures("Helmet", 2);  // none for sponsors 3 and 4
    std::vector<Picture> stockTextures_ = Textures("Stock");
    // Empty unless a test fills it, so the first test below covers the other groups only.
    std::vector<MenuCar> displayCars_;
    std::vector<Picture> carTextures_ = Textures("Car");
    std::vector<std::string> teamCarModels_;
};

TEST_F(TeamLiveryTest, EachGroupTakesTheSponsorsTextureAndAMissingOneLeavesItsModels) {
    TeamLivery livery({.pilots = Models(pilots_),
                       .helmet = &helmet_,
                       .crew = Models(crew_),
                       .garage = &garage_,
                       .stockCars = Models(stockCars_),
                       .Pilot_Textures = pilotTextures_,
                       .Crew_Textures = crewTextures_,
                       .Garage_Textures = garageTextures_,
                       .Helmet_Textures = helmetTextures_,
                       .Stockcar1Textures = stockTextures_,
                       .displayCars = displayCars_,
                       .DisplayCar_Textures = carTextures_,
                       .TeamCar_Models = teamCarModels_});
    livery.Paint(1);
    // Index 1 is the pilot left out of the scene; the crew and stock car loops stop before their
    // gap at the end for the same reason.
    for (int i : {0, 2, 3}) EXPECT_EQ(On(pilots_[i]), "Pilot1") << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(On(crew_[i]), "Crew1") << i;
    for (int i = 0; i < 19; ++i) EXPECT_EQ(On(stockCars_[i]), "Stock1") << i;
    EXPECT_EQ(On(helmet_), "Helmet1");
    EXPECT_EQ(On(garage_), "Garage1");
    EXPECT_EQ(bare_->sharedMaterial(), nullptr) << "no material is made for a bare renderer";

    // The helmet list holds indices 0 and 1 only, so sponsor 3 changes every other group while the
    // helmet keeps the texture of sponsor 1.
    livery.Paint(3);  // the helmet list has no fourth entry
    EXPECT_EQ(On(pilots_[3]), "Pilot3");
    EXPECT_EQ(On(stockCars_[10]), "Stock3") << "the player's stock cars too";
    EXPECT_EQ(On(helmet_), "Helmet1") << "kept";

    // Index 7 lies beyond all the lists of four, so the models must still show sponsor 3 from the
    // call before.
    livery.Paint(7);  // a sponsor past every list
    EXPECT_EQ(On(pilots_[0]), "Pilot3");
    EXPECT_EQ(On(garage_), "Garage3");
}

// A display car as a model builds it: parts sharing the model's livery material "Body", one
// part with two sub-meshes, and a carbon part.
TEST_F(TeamLiveryTest, DisplayCarsTakeTheSponsorsLiveryOnEveryBodyPartAndTheModelKeepsItsOwn) {
    auto body = std::make_shared<Material>();
    body->name = "Body";
    body->mainTexture = std::make_shared<Texture2D>(1, 1);
    // Remembered to prove at the end that painting never touched the material the model came with.
    const Picture own = body->mainTexture;
    auto carbon = std::make_shared<Material>();
    carbon->name = "Carbon";
    std::vector<std::vector<MeshRenderer*>> parts;
    for (const char* name : {"DisplayCarSprint", "DisplayCarFalcon"}) {
        GameObject* car = GameObject::Create(name);
        parts.emplace_back();
        for (int i = 0; i < 3; ++i) {
            GameObject* part = GameObject::Create("Part");
            // The livery is given only the car's root object, so the parts have to hang below it
            // to be reached.
            part->transform()->SetParent(car->transform());
            auto* r = part->AddComponent<MeshRenderer>();
            // The third part has the livery in second place, so replacing only the first material
            // of each renderer would paint the carbon and miss the body.
            r->materials = i == 2 ? std::vector{carbon, body} : std::vector{body};
            parts.back().push_back(r);
        }
        displayCars_.emplace_back();
        displayCars_.back().name = name;
        displayCars_.back().car = car;
    }
    // This entry has no object behind it, and painting has to pass over it.
    displayCars_.emplace_back();  // a car left out of the scene
    // With these lists empty, the display cars are the only group that has a texture to take.
    std::vector<Picture> none;
    TeamLivery livery({.pilots = Models(pilots_),
                       .helmet = &helmet_,
                       .crew = Models(crew_),
                       .garage = &garage_,
                       .stockCars = Models(stockCars_),
                       .Pilot_Textures = none,
                       .Crew_Textures = none,
                       .Garage_Textures = none,
                       .Helmet_Textures = none,
                       .Stockcar1Textures = none,
                       .displayCars = displayCars_,
                       .DisplayCar_Textures = carTextures_,
                       .TeamCar_Models = teamCarModels_});
    livery.Paint(2);
    for (const auto& car : parts) {
        const std::shared_ptr<Material> painted = car[0]->materials[0];
        // Both cars use the same body material, so painting it in place would change every part
        // that shares it, in the model too. The painted material must therefore be another object.
        ASSERT_NE(painted, body);
        EXPECT_EQ(painted->mainTexture->name, "Car2");
        EXPECT_EQ(car[1]->materials[0], painted) << "the car's parts share one copy";
        EXPECT_EQ(car[2]->materials[0], carbon);
        EXPECT_EQ(car[2]->materials[1], painted) << "every sub-mesh of the livery";
    }
    EXPECT_NE(parts[0][0]->materials[0], parts[1][0]->materials[0]) << "a copy per car";
    EXPECT_EQ(body->mainTexture, own) << "the model's material is left alone";

    // By now the parts carry the painted copy and no longer the original material, so the second
    // call has to recognise its own copy as the livery.
    livery.Paint(0);  // signed again (a reset game): the same copies, repainted
    const std::shared_ptr<Material> painted = parts[0][0]->materials[0];
    EXPECT_EQ(painted->mainTexture->name, "Car0");
    EXPECT_EQ(parts[0][2]->materials[1], painted);
    livery.Paint(7);  // past the list: kept
    // Read from the other car this time, which shows that the repaint reached both and that index
    // 7 changed neither.
    EXPECT_EQ(parts[1][1]->materials[0]->mainTexture->name, "Car0");
}

// The cases sit on both sides of the first comma, at 999 and 1,000, and repeat this below zero,
// where the sign must not count as a digit: -999 gets no comma.
TEST(MenuWidgets, MoneyIsGroupedInThousandsWithItsSign) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {250000, "250,000"},
        {-1250, "-1,250"},
        {-999, "-999"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},  // its negation does not fit an int
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(MenuWidgets::Grouped(amount), text);
    // The dollar form is the same grouping with the currency sign in front.
    EXPECT_EQ(MenuWidgets::Dollars(25000), "$25,000");
}

}  // namespace
}  // namespace paddock::test
