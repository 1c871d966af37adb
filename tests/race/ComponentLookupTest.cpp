// The kept component lookup answers as GetComponent does while components come and go.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/ComponentLookup.h"
#include "platform/GameObject.h"
#include "race/Checkpoint.h"

namespace paddock::test {
namespace {

TEST(ComponentLookup, FollowsAddedAndDestroyedComponentsAndAnotherObject) {
    Engine engine;
    engine.NewScene("Lookups");
    GameObject* car = GameObject::Create("Car");
    GameObject* other = GameObject::Create("Other");
    ComponentLookup<Checkpoint> lookup;
    auto same = [&](GameObject* go, const char* when) {
        EXPECT_EQ(lookup.Of(go), go->GetComponent<Checkpoint>()) << when;
    };

    // Asking while there is nothing to find gives the lookup an empty answer, which it must drop
    // once the component is added below.
    same(car, "none yet");
    Checkpoint* first = car->AddComponent<Checkpoint>();
    same(car, "added");
    ASSERT_EQ(lookup.Of(car), first);
    // Switching objects checks that the first car's component is not returned for another one.
    same(other, "another object, none there");
    EXPECT_EQ(lookup.Of(car), first) << "back to the first object";

    // The lookup must stop answering at once, before the frame below has run; comparing with
    // GetComponent alone would not show that both give null.
    Object::Destroy(first);
    same(car, "marked for destruction: no longer answered");
    EXPECT_EQ(lookup.Of(car), nullptr);
    engine.RunFrames(1);
    same(car, "destroyed");
    // The last answer for this car was null, so the lookup has to notice the replacement too.
    Checkpoint* second = car->AddComponent<Checkpoint>();
    EXPECT_EQ(lookup.Of(car), second) << "a new one";
    EXPECT_EQ(lookup.Of(nullptr), nullptr);
}

}  // namespace
}  // namespace paddock::test
