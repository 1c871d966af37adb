#pragma once
// The fixture menu (tests/career/content): every widget the menu drives, three display cars,
// three tracks that launch the scene "FixtureTrack", and the championship amounts of the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/MenuScript.h"
#include "career/Menu_RaceTypeSelection.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"

namespace paddock::test {

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the fixture menu and runs its first frame (Start, then one refresh).
    void Open();
    /// Loads the fixture menu only: its first frame (and Start) is still to come.
    void Load();
    void Frames(int n = 1) { engine_->RunFrames(n); }
    MenuScript& menu() const;
    Menu_RaceTypeSelection& selector() const;
    /// The fixture object of that name, which must exist (active or not).
    GameObject& Object(const std::string& name) const;
    bool Shown(const std::string& name) const { return Object(name).activeSelf(); }
    std::string TextOf(const std::string& name) const;
    std::string SceneName() const;

    std::unique_ptr<Engine> engine_;
};

}  // namespace paddock::test
