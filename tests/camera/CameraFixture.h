/*
 * Builds an engine without sound or physics whose input comes from a queue the test fills. A test
 * queues key changes through keys_, and they wait there until the feed is next polled.
 */
#pragma once
// A headless scene with a keyboard the test presses by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/input/IInputSource.h"

namespace paddock::test {

/// Key events the test queues, delivered at the next frame.
class KeyFeed : public IInputSource {
  public:
    void Poll(std::vector<InputEvent>& events) override {
        // Appends, so events already in the list are kept. Clearing the queue afterwards delivers
        // each event once: a key queued as down gets no release until the test queues one.
        events.insert(events.end(), pending.begin(), pending.end());
        pending.clear();
    }
    void Key(KeyCode key, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = key;
        pending.push_back(e);
    }
    std::vector<InputEvent> pending;
};

class CameraFixture : public ::testing::Test {
  protected:
    CameraFixture() {
        auto feed = std::make_unique<KeyFeed>();
        // Taken before the move below empties `feed`; keys_ only borrows the object.
        keys_ = feed.get();
        EngineAssembly::Options parts;  // the keyboard alone
        parts.sound = EngineAssembly::Sound::None;
        parts.physics = false;
        parts.inputSources.push_back(std::move(feed));
        EngineAssembly::Assemble(engine_, std::move(parts));
        engine_.NewScene("Cameras");
    }

    static GameObject* Make(const std::string& name, Vector3 at = {}, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // Parented first, so that `at` is set with the parent already in place.
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(at);
        return go;
    }

    Engine engine_;
    KeyFeed* keys_ = nullptr;
};

}  // namespace paddock::test
