// The marker containers: their lists in hierarchy order (container first, inactive objects
// left out) and the names they keep on their children every frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "race/Checkpoint.h"
#include "race/CheckpointContainer.h"
#include "race/PathCreator.h"
#include "race/SpawnpointContainer.h"

namespace paddock::test {
namespace {

// Builds small hierarchies under a path, grid or checkpoint container, runs engine frames and
// compares the containers' lists and the children's names with what is expected. The tests rename,
// reorder, switch and add objects between frames, and each such change needs a RunFrames before it
// can be checked. The lists hold the container itself at index 0, so the first child is found at
// index 1.
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    return go;
}

std::vector<std::string> Names(const std::vector<Ref<Transform>>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t->gameObject()->name);
    return out;
}

class MarkerFixture : public ::testing::Test {
  protected:
    // engine_ is already constructed when this body runs. GoogleTest makes a new fixture for each
    // test, so each one starts with its own engine and an empty set of markers.
    MarkerFixture() { engine_.NewScene("Markers"); }
    Engine engine_;
};

TEST_F(MarkerFixture, PathNodesAreNumberedInHierarchyOrder) {
    GameObject* path = GameObject::Create("Path");
    auto* creator = path->AddComponent<PathCreator>();
    GameObject* a = Child(path, "a");
    GameObject* a1 = Child(a, "a1");  // depth first: a's child comes before b
    GameObject* hidden = Child(path, "hidden");
    hidden->SetActive(false);
    GameObject* b = Child(path, "b");
    engine_.RunFrames(1);
    // The container keeps its own name and takes no number: a becomes 000, a1 001 and b 002, while
    // hidden uses up none.
    EXPECT_EQ(Names(creator->nodes), (std::vector<std::string>{"Path", "000", "001", "002"}));
    EXPECT_EQ(creator->nodes[2].get(), a1->transform());
    EXPECT_EQ(hidden->name, "hidden") << "inactive nodes are no nodes";

    b->name = "renamed";
    // With b first among the siblings the walk is b, a, a1, so b goes from 002 to 000 and the
    // other two move back by one.
    b->transform()->SetSiblingIndex(0);
    engine_.RunFrames(1);
    EXPECT_EQ(b->name, "000");
    EXPECT_EQ(a->name, "001");
    EXPECT_EQ(a1->name, "002");

    // A name of the same length that differs in its last character only is put back too.
    a1->name = "00x";
    engine_.RunFrames(1);
    EXPECT_EQ(a1->name, "002");
}

TEST_F(MarkerFixture, NodeNumbersKeepThreeDigitsAtLeast) {
    GameObject* path = GameObject::Create("Path");
    path->AddComponent<PathCreator>();
    std::vector<GameObject*> nodes;
    // 1001 children carry the numbers 0 to 1000, just enough to reach a fourth digit.
    for (int k = 0; k < 1001; ++k) nodes.push_back(Child(path, "n"));
    engine_.RunFrames(1);
    EXPECT_EQ(nodes[7]->name, "007");
    EXPECT_EQ(nodes[999]->name, "999");
    EXPECT_EQ(nodes[1000]->name, "1000");
}

TEST_F(MarkerFixture, GridSlotsAreRenumberedFromOne) {
    GameObject* grid = GameObject::Create("Spawnpoints");
    auto* container = grid->AddComponent<SpawnpointContainer>();
    EXPECT_EQ(container->spawnpointColor, (Color{1, 0, 0, 0.5f}));
    for (const char* n : {"pole", "second", "third"}) Child(grid, n);
    engine_.RunFrames(1);
    EXPECT_EQ(Names(container->spawnpoints),
              (std::vector<std::string>{"Spawnpoints", "01", "02", "03"}));
    container->spawnpoints[2]->gameObject()->name = "by hand";
    engine_.RunFrames(1);
    EXPECT_EQ(Names(container->spawnpoints),
              (std::vector<std::string>{"Spawnpoints", "01", "02", "03"}));

    // Switched off and on again: the list follows, the slots after it move up and back.
    GameObject* pole = container->spawnpoints[1]->gameObject();
    // Both pointers are taken before the switch, because the indices shift once pole leaves the
    // list: second moves from index 2 to index 1.
    GameObject* second = container->spawnpoints[2]->gameObject();
    pole->SetActive(false);
    engine_.RunFrames(1);
    EXPECT_EQ(container->spawnpoints.size(), 3u);
    EXPECT_EQ(second->name, "01");
    pole->SetActive(true);
    engine_.RunFrames(1);
    EXPECT_EQ(Names(container->spawnpoints),
              (std::vector<std::string>{"Spawnpoints", "01", "02", "03"}));
    EXPECT_EQ(container->spawnpoints[1].get(), pole->transform());
    GameObject* fourth = Child(grid, "fourth");
    engine_.RunFrames(1);
    EXPECT_EQ(fourth->name, "04");
}

TEST_F(MarkerFixture, CheckpointsAreNamedAfterTheirType) {
    GameObject* root = GameObject::Create("Checkpoints");
    auto* container = root->AddComponent<CheckpointContainer>();
    auto* trap = Child(root, "x")->AddComponent<Checkpoint>();
    auto* timed = Child(root, "y")->AddComponent<Checkpoint>();
    timed->checkpointType = Checkpoint::CheckpointType::TimeCheckpoint;
    // Neither field was set on trap, so these are the values a new Checkpoint starts with.
    EXPECT_EQ(trap->checkpointType, Checkpoint::CheckpointType::Speedtrap);
    EXPECT_EQ(trap->timeToAdd, 10);
    GameObject* plain = Child(root, "no checkpoint");

    LogCapture log;
    // Two frames are needed here: a complaint repeated every frame would leave two entries in the
    // log instead of one.
    engine_.RunFrames(2);
    EXPECT_EQ(Names(container->checkpoints),
              (std::vector<std::string>{"Checkpoints", "Checkpoint(SpeedTrap)",
                                        "Checkpoint(TimeCheckpoint)", "no checkpoint"}));
    EXPECT_EQ(log.entries().size(), 1u) << "an object without a Checkpoint is reported once";
    EXPECT_TRUE(log.ContainsSubstring(plain->path()));

    // The type may change after the object has been named; the next frame has to bring the name
    // into line.
    trap->checkpointType = Checkpoint::CheckpointType::TimeCheckpoint;
    engine_.RunFrames(1);
    EXPECT_EQ(trap->gameObject()->name, "Checkpoint(TimeCheckpoint)");
}

}  // namespace
}  // namespace paddock::test
