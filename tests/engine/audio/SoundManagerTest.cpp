// The sound service: master, music and effects volumes, music, named sounds and positioned
// crash clips.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AudioTestScene.h"
#include "hud/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock::test {
namespace {

// These tests drive a SoundManager and check the result on the recording device, where each voice
// keeps the settings it started with beside its current ones. The manager comes either from a
// loaded scene, \"Sounds\" or \"Silent\", or from MakeManager in a new one. Stored preferences
// pass through it to the listener's master volume and the mixer's two groups, and reach the device
// when a frame runs. Tests therefore step a frame between changing a volume and reading a gain,
// and before expecting music.
class SoundManagerTest : public AudioTestScene {
  protected:
    SoundManager* MakeManager() {
        GameObject* go = GameObject::Create("SoundManager");
        // The source goes on first, so the manager finds it on the object whenever it looks.
        go->AddComponent<AudioSource>();
        return go->AddComponent<SoundManager>();
    }
};

TEST_F(SoundManagerTest, WakingAppliesTheStoredMasterVolume) {
    struct Case {
        const char* what;
        bool stored;
        float sound;
        float expected;
    };
    // The first and last rows tell a missing key from a stored 0: the one means full volume, the
    // other must stay mute.
    const Case cases[] = {
        {"no \"Sound\" key", false, 0, 1.0f},
        {"\"Sound\" 0.25", true, 0.25f, 0.25f},
        {"\"Sound\" 0 (muted)", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetFloat("Sound", c.sound);
        AudioListener::SetVolume(0);  // as the pause and the way back to the menu leave it
        ASSERT_TRUE(engine.LoadSceneNow("Sounds"));
        // Loading the scene is enough to set the listener's volume; the device is checked a frame
        // later.
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected);
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(device->listenerGain(), c.expected);
    }
}

TEST_F(SoundManagerTest, TheStoredMusicAndEffectsVolumesScaleTheirGroups) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> stored;
        float music, effects;  // the groups' volumes heard
    };
    // In the last row 7 is held to 1 and -2 to 0, so a damaged preference can neither boost a
    // group nor turn its gain negative.
    const Case cases[] = {
        {"nothing stored", {}, 1, 1},
        {"music 0.4", {{"MusicVolume", 0.4f}}, 0.4f, 1},
        {"effects 0.25, music 0", {{"EffectsVolume", 0.25f}, {"MusicVolume", 0}}, 0, 0.25f},
        {"out of range", {{"EffectsVolume", 7}, {"MusicVolume", -2}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // The mixer's volumes are static, and the row before would otherwise leave its own behind.
        ResetVolumes();
        for (auto [key, value] : c.stored) PlayerPrefs::SetFloat(key, value);
        ASSERT_TRUE(engine.LoadSceneNow("Sounds"));
        engine.RunFrames(1);
        SoundManager::instance->PlaySound("Button", true);
        engine.RunFrames(1);
        // Each row loads the scene again and adds voices, so the newest is the one to read. With
        // music at 0.4 its gain is 0.3 × 0.4 = 0.12, while the click plays at the bare effects
        // volume.
        EXPECT_FLOAT_EQ(device->VoicesOf("Tune").back()->current.gain, 0.3f * c.music);
        EXPECT_FLOAT_EQ(device->VoicesOf("Click").back()->current.gain, c.effects);
        EXPECT_FLOAT_EQ(device->listenerGain(), 1) << "the master is apart";
    }
}

TEST_F(SoundManagerTest, TheSettingsHandlersStoreAndApplyAtOnce) {
    ASSERT_TRUE(engine.LoadSceneNow("Sounds"));
    engine.RunFrames(1);
    SoundManager::instance->SetMusicVolume(0.5f);
    SoundManager::instance->SetEffectsVolume(1.5f);  // a slider past its end
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    // The 1.5 is limited before it is stored, so the preference itself stays within range.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EffectsVolume"), 1.0f);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(device->VoicesOf("Tune")[0]->current.gain, 0.3f * 0.5f);

    // The pause silences the master only; coming back reapplies every stored volume.
    PlayerPrefs::SetFloat("Sound", 0.5f);
    AudioListener::SetVolume(0);
    // Moved off the stored 0.5, so the check below passes only if SetVolume reads the preference
    // again.
    AudioMixer::SetVolume(AudioMixer::Group::Music, 1);
    SoundManager::instance->SetVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioMixer::volume(AudioMixer::Group::Music), 0.5f);
}

TEST_F(SoundManagerTest, EveryEntryOfANamePlaysOnceIn2D) {
    ASSERT_TRUE(engine.LoadSceneNow("Sounds"));
    ASSERT_TRUE(SoundManager::instance);
    engine.RunFrames(1);
    // Taken after the first frame, when the music has already started, so this is also the index
    // of the first voice the calls below add.
    const size_t music = device->voices().size();
    SoundManager::instance->PlaySound("Button", true);
    ASSERT_EQ(device->voices().size(), music + 2) << "both \"Button\" entries play";
    EXPECT_EQ(device->voices()[music].clip, "Click");
    EXPECT_EQ(device->voices()[music + 1].clip, "Beep");
    for (size_t i = music; i < music + 2; ++i)
        EXPECT_FLOAT_EQ(device->voices()[i].started.spatialBlend, 0);

    // A name that matches no entry is passed over silently and adds no voice.
    SoundManager::instance->PlaySound("button", true);      // names are case-sensitive
    SoundManager::instance->PlaySound("checkpoint", true);  // no entry
    EXPECT_EQ(device->voices().size(), music + 2);

    SoundManager::instance->PlaySound("countdown", false);
    EXPECT_FLOAT_EQ(device->voices().back().started.spatialBlend, 1);
    // The music, both \"Button\" sounds and the countdown. No frame has run since the first of
    // them, so none can have ended.
    EXPECT_EQ(device->playingCount(), static_cast<int>(music) + 3)
        << "one-shots overlap on the manager's source";
}

TEST_F(SoundManagerTest, MusicLoopsIn2DAndFollowsMusicVolume) {
    ASSERT_TRUE(engine.LoadSceneNow("Sounds"));
    EXPECT_FALSE(GameObject::Find("Background Music")) << "made at start, not on waking";
    engine.RunFrames(1);
    GameObject* music = GameObject::Find("Background Music");
    ASSERT_TRUE(music);
    auto tune = device->VoicesOf("Tune");
    ASSERT_EQ(tune.size(), 1u);
    EXPECT_TRUE(tune[0]->started.loop);
    EXPECT_FLOAT_EQ(tune[0]->started.gain, 0.3f);
    EXPECT_EQ(music->GetComponent<AudioSource>()->output, AudioMixer::Group::Music);
    EXPECT_FLOAT_EQ(tune[0]->started.spatialBlend, 0);

    // Written straight to the field, without a handler: the manager copies it to the music's
    // source as frames run. It replaces the 0.3 and does not multiply it, or the gain would be
    // 0.24.
    SoundManager::instance->musicVolume = 0.8f;
    engine.RunFrames(Frames(2));  // past the tune's end: it loops
    EXPECT_FLOAT_EQ(device->VoicesOf("Tune")[0]->current.gain, 0.8f);
    EXPECT_TRUE(device->VoicesOf("Tune")[0]->playing());
}

TEST_F(SoundManagerTest, MusicVolumeGoesToTheFirstActiveObjectCarryingTheMusicName) {
    engine.NewScene("Track");
    SoundManager* sm = MakeManager();
    sm->musicVolume = 0.7f;
    auto musicObject = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<AudioSource>()->volume = 0;
        return go;
    };
    GameObject* first = musicObject("Background Music");
    GameObject* second = musicObject("Background Music");
    // Both sources are zeroed before the frame, so a volume of 0.7 afterwards was written in that
    // very frame and is not left from an earlier step.
    auto volumeAfterAFrame = [&](GameObject* go) {
        for (GameObject* m : {first, second}) {
            if (m) m->GetComponent<AudioSource>()->volume = 0;
        }
        engine.RunFrames(1);
        return go->GetComponent<AudioSource>()->volume;
    };
    EXPECT_FLOAT_EQ(volumeAfterAFrame(first), 0.7f);
    EXPECT_FLOAT_EQ(second->GetComponent<AudioSource>()->volume, 0) << "only the first";

    // Switching objects on and off leaves the scene's tree as it was: still followed.
    first->SetActive(false);
    EXPECT_FLOAT_EQ(volumeAfterAFrame(second), 0.7f) << "the first is off";
    first->SetActive(true);
    EXPECT_FLOAT_EQ(volumeAfterAFrame(first), 0.7f) << "the first is back";
    // The manager goes by the object's current name, so a rename must hand the volume on just as
    // switching the object off does.
    first->name = "Old Music";
    EXPECT_FLOAT_EQ(volumeAfterAFrame(second), 0.7f) << "the first was renamed";
    EXPECT_FLOAT_EQ(first->GetComponent<AudioSource>()->volume, 0);

    Object::Destroy(second);
    engine.RunFrames(1);  // gone at the end of the frame
    // The helper captures this pointer by reference and skips null; left as it was, it would point
    // at a destroyed object.
    second = nullptr;
    GameObject* third = musicObject("Background Music");
    EXPECT_FLOAT_EQ(volumeAfterAFrame(third), 0.7f) << "a new one after the old is gone";
}

TEST_F(SoundManagerTest, NoMusicClipMeansNoMusicObject) {
    ASSERT_TRUE(engine.LoadSceneNow("Silent"));
    engine.RunFrames(2);
    EXPECT_FALSE(GameObject::Find("Background Music"));
}

TEST_F(SoundManagerTest, CrashClipsPlayFromTheirOwnObjectsUntilTheyEnd) {
    engine.NewScene("Track");
    SoundManager* sm = MakeManager();
    engine.RunFrames(1);
    auto crash1 = Clip("Crash1", 0.5f);
    auto crash2 = Clip("Crash2", 0.25f);
    sm->PlayClip(crash1, {5, 0, 20}, 0.75f);
    engine.RunFrames(3);
    sm->PlayClip(crash2, {-5, 0, 40}, 0.75f);

    // Refs and not plain pointers, because a Ref tests false once its object is destroyed, which
    // the checks below rely on.
    std::vector<Ref<GameObject>> objects;
    for (GameObject* r : engine.scene()->roots()) {
        if (r->name == "One shot audio") objects.push_back(r);
    }
    ASSERT_EQ(objects.size(), 2u) << "two crashes, two objects";
    EXPECT_EQ(objects[0]->transform()->position(), Vector3(5, 0, 20));
    EXPECT_EQ(device->playingCount(), 2) << "the clips overlap";
    for (const char* name : {"Crash1", "Crash2"}) {
        const auto* v = device->VoicesOf(name).at(0);
        EXPECT_FLOAT_EQ(v->started.spatialBlend, 1);
        EXPECT_FLOAT_EQ(v->started.gain, 0.75f);
    }

    // Crash2 started 3 frames later but is half as long: it ends first, each on its own time.
    engine.RunFrames(Frames(0.25f) - 1);
    EXPECT_TRUE(objects[1]);
    engine.RunFrames(1);
    EXPECT_FALSE(objects[1]);
    EXPECT_FALSE(device->VoicesOf("Crash2")[0]->playing());
    EXPECT_TRUE(objects[0]);
    // Crash1 has by now played 3 + Frames(0.25) frames. Taking those from Frames(0.5), and one
    // more, again stops a frame before the end.
    engine.RunFrames(Frames(0.5f) - Frames(0.25f) - 3 - 1);
    EXPECT_TRUE(objects[0]);
    EXPECT_TRUE(device->VoicesOf("Crash1")[0]->playing());
    engine.RunFrames(1);
    EXPECT_FALSE(objects[0]);
    EXPECT_FALSE(device->VoicesOf("Crash1")[0]->playing());

    // A null clip is ignored: no object is left in the scene to wait for an end that never comes.
    sm->PlayClip(nullptr, {}, 1);  // a crash list entry that failed to load
    EXPECT_FALSE(GameObject::Find("One shot audio"));
}

TEST_F(SoundManagerTest, SoundsAtALocationUseTemporarySources) {
    engine.NewScene("Track");
    SoundManager* sm = MakeManager();
    // Two entries share the name, so one call has to make two temporary objects.
    sm->gameSounds = {{"checkpoint", Clip("Chime", 0.5f)}, {"checkpoint", Clip("Chime", 0.5f)}};
    sm->PlaySoundAtLocation("checkpoint", {0, 0, 30});
    // Counted with no frame in between, as the objects are made during the call itself.
    int temporary = 0;
    for (GameObject* r : engine.scene()->roots()) temporary += r->name == "One shot audio";
    EXPECT_EQ(temporary, 2);
    // The call also turns the manager's own source to 3D, although the chimes sound from the
    // temporary objects.
    EXPECT_FLOAT_EQ(sm->GetComponent<AudioSource>()->spatialBlend, 1);
    EXPECT_EQ(device->VoicesOf("Chime").at(1)->started.position, Vector3(0, 0, 30));
    engine.RunFrames(Frames(0.5f));
    EXPECT_FALSE(GameObject::Find("One shot audio"));
}

TEST_F(SoundManagerTest, TheInstanceGoesWithItsScene) {
    ASSERT_TRUE(engine.LoadSceneNow("Sounds"));
    ASSERT_TRUE(SoundManager::instance);
    ASSERT_TRUE(engine.LoadSceneNow("Silent"));
    ASSERT_TRUE(SoundManager::instance);
    // \"Silent\" lists one sound where \"Sounds\" has at least three, so the count shows which
    // scene's manager the instance now refers to.
    EXPECT_EQ(SoundManager::instance->gameSounds.size(), 1u) << "the new scene's manager";
    engine.NewScene("Empty");
    EXPECT_FALSE(SoundManager::instance);
    EXPECT_EQ(device->playingCount(), 0) << "the music went with its scene";
}

}  // namespace
}  // namespace paddock::test
