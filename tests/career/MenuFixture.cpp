/*
 * Builds a new engine on the test content for each load and finds scene objects by name for the
 * tests. SetUp and TearDown clear the stored values and the resource cache, which outlive an
 * engine. Load replaces the engine and Open adds the first frame; the lookups search the active
 * scene, so they need one of these first.
 */
#include "MenuFixture.h"

#include <stdexcept>

#include "career/PlayerData.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"

namespace paddock::test {

namespace {

// Depth first, a parent before its children: of two objects with the same name, the first one met
// is returned.
GameObject* FindIn(GameObject* go, const std::string& name) {
    if (go->name == name) return go;
    for (Transform* c : go->transform()->children()) {
        if (GameObject* hit = FindIn(c->gameObject(), name)) return hit;
    }
    return nullptr;
}

}  // namespace

void MenuTest::SetUp() {
    PlayerPrefs::DeleteAll();
    PlayerData::currency = 0;
    Time::SetTimeScale(1);
    Resources::ClearCache();
}

void MenuTest::TearDown() {
    engine_.reset();
    PlayerPrefs::DeleteAll();
    Resources::ClearCache();
}

void MenuTest::Open() {
    Load();
    Frames(1);
}

void MenuTest::Load() {
    EngineOptions o;
    o.contentRoot = TEST_CONTENT;
    engine_ = std::make_unique<Engine>(o);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
}

MenuScript& MenuTest::menu() const {
    return *Object("Menu").GetComponent<MenuScript>();
}

Menu_RaceTypeSelection& MenuTest::selector() const {
    return *Object("Menu").GetComponent<Menu_RaceTypeSelection>();
}

GameObject& MenuTest::Object(const std::string& name) const {
    for (GameObject* root : Scene::active()->roots()) {
        if (GameObject* hit = FindIn(root, name)) return *hit;
    }
    ADD_FAILURE() << "no object " << name;
    // A reference cannot be null, so the lookup has to leave by throwing.
    throw std::runtime_error("no object " + name);
}

std::string MenuTest::TextOf(const std::string& name) const {
    return Object(name).GetComponent<Text>()->text;
}

std::string MenuTest::SceneName() const {
    return Scene::active() ? Scene::active()->name() : "";
}

}  // namespace paddock::test
