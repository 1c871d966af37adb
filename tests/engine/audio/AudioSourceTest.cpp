// Audio sources, the listener and one-shots as the recording device hears them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioTestScene.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GainStage.h"

namespace paddock::test {
namespace {

using Voice = RecordingAudioDevice::Voice;

class AudioSourceTest : public AudioTestScene {
  protected:
    // The place is set before the component is added, so a source is already where it belongs when
    // it first plays. The scene's object owns the source; the pointer is only good while that
    // object lives.
    AudioSource* MakeSource(const std::string& name, Vector3 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<AudioSource>();
    }
};

TEST_F(AudioSourceTest, SendsItsFieldsAndFollowsTheirChanges) {
    engine.NewScene("Test");
    AudioSource* s = MakeSource("Car", {1, 2, 3});
    s->clip = Clip("Engine", 0.5f);
    s->loop = true;
    s->volume = 0.4f;
    s->pitch = 1.3f;
    s->spatialBlend = 1;
    s->minDistance = 5;
    s->Play();
    // No frame has run yet: Play itself starts the voice, with the fields as they stand at that
    // moment.
    ASSERT_EQ(device->voices().size(), 1u);
    const Voice& v = device->voices()[0];
    EXPECT_EQ(v.clip, "Engine");
    // `started` is what the device was given at the start; changes made later are looked for in
    // `current`.
    EXPECT_FLOAT_EQ(v.started.gain, 0.4f);
    EXPECT_FLOAT_EQ(v.started.pitch, 1.3f);
    EXPECT_TRUE(v.started.loop);
    EXPECT_FLOAT_EQ(v.started.spatialBlend, 1);
    EXPECT_FLOAT_EQ(v.started.minDistance, 5);
    EXPECT_EQ(v.started.position, Vector3(1, 2, 3));

    s->volume = 1.7f;  // out of range: heard, and read back, as 1
    s->pitch = 2;
    s->transform()->SetPosition({4, 0, 0});
    // The changed fields are read from the device after a frame has run, in which the source sends
    // them on.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(device->voices()[0].current.gain, 1);
    EXPECT_FLOAT_EQ(s->volume, 1);
    EXPECT_FLOAT_EQ(device->voices()[0].current.pitch, 2);
    EXPECT_EQ(device->voices()[0].current.position, Vector3(4, 0, 0));
    struct GainCase {
        float volume;
        bool mute;
        float gain;
    };
    // NaN compares false with both ends of the range, so a clamp made of plain comparisons could
    // let it through; it has to come out as silence. The last case keeps the volume of the muted
    // one before it and shows that the sound returns when mute is lifted.
    for (const GainCase& c : {GainCase{-0.5f, false, 0}, GainCase{std::nanf(""), false, 0},
                              GainCase{0.25f, true, 0}, GainCase{0.25f, false, 0.25f}}) {
        s->volume = c.volume;
        s->mute = c.mute;
        engine.RunFrames(1);
        EXPECT_EQ(device->voices()[0].current.gain, c.gain) << c.volume << " " << c.mute;
    }

    engine.RunFrames(Frames(1.0f));  // twice round the loop at pitch 2
    // Without the loop flag the half-second clip would have ended by now.
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(device->voices()[0].stopped);
    EXPECT_EQ(device->playingCount(), 0);
}

TEST_F(AudioSourceTest, AClipEndsOnTimeAndItsVoiceIsFreed) {
    engine.NewScene("Test");
    AudioSource* s = MakeSource("Beeper");
    s->clip = Clip("Beep", 0.25f);
    s->Play();
    engine.RunFrames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    // With n = Frames(0.25f), the 6 frames above and these n - 7 make n - 1, one short of the
    // clip's length; the single frame after the check ends it.
    engine.RunFrames(Frames(0.25f) - 7);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFrames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(device->voices()[0].stopped) << "it ran to its end";
    EXPECT_EQ(device->playingCount(), 0);

    s->Play();  // a finished clip plays again from the start
    EXPECT_TRUE(s->isPlaying());
    // Playing again starts a new voice and does not revive the old one, so the device remembers
    // both.
    EXPECT_EQ(device->VoicesOf("Beep").size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    engine.NewScene("Test");
    AudioSource* s = MakeSource("Speaker");
    s->volume = 0.8f;
    s->clip = Clip("Music", 2);
    s->Play();
    // The second argument scales the source's volume: 0.8 * 0.5 = 0.4 for this click. The next one
    // gives no scale and is heard at the full 0.8.
    s->PlayOneShot(Clip("Click", 0.1f), 0.5f);
    s->PlayOneShot(Clip("Click", 0.1f));
    ASSERT_EQ(device->playingCount(), 3);
    auto clicks = device->VoicesOf("Click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FLOAT_EQ(clicks[0]->started.gain, 0.4f);
    EXPECT_FLOAT_EQ(clicks[1]->started.gain, 0.8f);
    s->volume = 0.5f;  // one-shots follow their source's volume
    engine.RunFrames(1);
    // The click keeps its own scale apart from the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(device->VoicesOf("Click")[0]->current.gain, 0.25f);
    engine.RunFrames(Frames(0.1f));
    EXPECT_EQ(device->playingCount(), 1) << "the clicks ended, the music plays on";
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, SilencedWhenDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* what;
        // Plain function pointers are enough, since none of the lambdas below captures anything.
        void (*silence)(AudioSource*);
    };
    const Case cases[] = {
        {"component disabled", [](AudioSource* s) { s->SetEnabled(false); }},
        {"object deactivated", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"object destroyed", [](AudioSource* s) { Object::Destroy(s->gameObject()); }},
        {"component destroyed", [](AudioSource* s) { Object::Destroy(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.NewScene("Test");
        AudioSource* s = MakeSource("Speaker");
        s->clip = Clip("Loop", 1);
        s->loop = true;
        s->Play();
        // The loop never ends by itself and the shot lasts a second, so neither can finish in the
        // one frame below: a count of 0 can only come from the silencing.
        s->PlayOneShot(Clip("Shot", 1));
        c.silence(s);
        // Gives a Destroy a frame to be carried out. In two of the cases `s` may be gone
        // afterwards, so only the device is asked.
        engine.RunFrames(1);
        EXPECT_EQ(device->playingCount(), 0);
    }
}

TEST_F(AudioSourceTest, PlayClipAtPointLeavesNoObjectBehind) {
    engine.NewScene("Test");
    AudioSource::PlayClipAtPoint(Clip("Horn", 0.5f), {10, 0, 5}, 0.6f);
    GameObject* go = GameObject::Find("One shot audio");
    ASSERT_TRUE(go);
    // The Ref turns false when the object is destroyed, while the raw pointer would dangle; the
    // checks after the clip's end need that.
    Ref<GameObject> ref = go;
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 5));
    const Voice* v = device->VoicesOf("Horn").at(0);
    EXPECT_FLOAT_EQ(v->started.spatialBlend, 1);
    EXPECT_FLOAT_EQ(v->started.gain, 0.6f);
    // One frame short of the clip's length the object must still be there; the next frame ends the
    // sound and removes the object with it.
    engine.RunFrames(Frames(0.5f) - 1);
    EXPECT_TRUE(ref);
    engine.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(device->playingCount(), 0);
}

TEST_F(AudioSourceTest, TheListenerCarriesTheEarAndTheGlobalVolume) {
    engine.NewScene("Test");
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 3, -8});
    cam->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    cam->AddComponent<AudioListener>();
    AudioListener::SetVolume(0.3f);
    // The volume reaches the device inside SetVolume, with no frame run; position and rotation are
    // checked after one.
    EXPECT_FLOAT_EQ(device->listenerGain(), 0.3f) << "applied at once";
    engine.RunFrames(1);
    EXPECT_EQ(device->listenerPosition(), Vector3(0, 3, -8));
    // Compared by the angle between them, because rounding, or a quaternion with all its signs
    // turned, can differ in numbers and still be the same rotation.
    EXPECT_NEAR(Quaternion::Angle(device->listenerRotation(), Quaternion::Euler(0, 90, 0)), 0,
                1e-3);
    AudioListener::SetVolume(2);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

// Eighteen engines round the ear are staged down together to fit the headroom; a cue played
// among them, the music and the sources' own volumes are left as they are, and the engines come
// back up once the crowd has gone.
TEST_F(AudioSourceTest, ACrowdOfLoopsIsStagedDownAndCuesAndMusicAreNot) {
    engine.NewScene("Test");
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    std::vector<AudioSource*> engines;
    for (int i = 0; i < 18; ++i) {
        // The cars stand 20 degrees apart on a circle of radius 2, well inside the minDistance of
        // 5, so distance takes nothing off their level and the target below needs no term for it.
        const float a = 2 * 3.14159265f * i / 18;
        AudioSource* s = MakeSource("Car", {2 * std::cos(a), 0, 2 * std::sin(a)});
        s->clip = Clip("Engine", 0.5f);  // peaks at 0.25
        s->loop = true;
        s->volume = 0.8f;
        s->spatialBlend = 1;
        s->minDistance = 5;
        s->Play();
        engines.push_back(s);
    }
    AudioSource* music = MakeSource("Background Music");
    music->clip = Clip("RaceMusic", 10);
    music->loop = true;
    music->volume = 0.5f;
    // The group is what sets this loop apart: it loops like the engines but must not be staged
    // with them.
    music->output = AudioMixer::Group::Music;
    music->Play();
    AudioSource* cues = MakeSource("SoundManager");
    // Two seconds let the loop gain settle before it is measured. The cue starts only afterwards,
    // and at one second long it is still sounding a frame later.
    engine.RunFrames(Frames(2));
    cues->PlayOneShot(Clip("start", 1));
    engine.RunFrames(1);

    // Levels of separate sounds add as the root of the sum of their squares: sqrt(18) * 0.25 * 0.8
    // is about 0.85, and the gain has to bring that down to the headroom.
    const float target = GainStage::kHeadroom / (std::sqrt(18.0f) * 0.25f * 0.8f);
    EXPECT_NEAR(AudioMixer::loopGain(), target, 0.01f);
    for (const Voice& v : device->voices()) {
        SCOPED_TRACE(v.clip);
        if (v.clip == "Engine") {
            EXPECT_NEAR(v.current.gain, 0.8f * target, 0.01f);
        } else if (v.clip == "RaceMusic") {
            EXPECT_FLOAT_EQ(v.current.gain, 0.5f);
        } else {
            // The cue: its source has the default volume, and no staging is taken off it.
            EXPECT_FLOAT_EQ(v.current.gain, 1);
        }
    }
    EXPECT_FLOAT_EQ(engines[0]->volume, 0.8f) << "the game reads its own volume back";

    // Starts at 1, so the first engine goes on alone.
    for (size_t i = 1; i < engines.size(); ++i) engines[i]->gameObject()->SetActive(false);
    engine.RunFrames(Frames(4));
    EXPECT_NEAR(AudioMixer::loopGain(), 1, 0.01f) << "one engine fits";
    // Voice 1 is the first engine's: this relies on ids counting from 1 in the order the voices
    // were started.
    EXPECT_NEAR(device->Find(1)->current.gain, 0.8f, 0.01f);
}

TEST_F(AudioSourceTest, AuthoredSourcesPlayOnAwake) {
    ASSERT_TRUE(engine.LoadSceneNow("Silent"));
    // Asked for without running a frame: loading the scene is enough to start the sources authored
    // to play on awake.
    auto voices = device->VoicesOf("Beep");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0]->started.loop);
    EXPECT_EQ(voices[0]->started.position, Vector3(0, 0, 10));
}

TEST_F(AudioSourceTest, WithoutADeviceEverythingIsSilentAndHarmless) {
    engine.NewScene("Test");
    AudioSource* s = MakeSource("Speaker");
    s->clip = Clip("Loop", 1);
    s->loop = true;
    s->Play();
    // The device is taken away while the loop is sounding. The source must report silence at once,
    // and the calls that follow must cope with having nowhere to play.
    IAudioDevice::Install(nullptr);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(Clip("Shot", 0.1f));
    AudioSource::PlayClipAtPoint(Clip("Horn", 0.1f), {}, 1);
    // The temporary object is made even with no device, and as no voice exists to end, its life
    // has to follow the clip's length.
    Ref<GameObject> temp = GameObject::Find("One shot audio");
    EXPECT_TRUE(temp);
    engine.RunFrames(Frames(0.1f));
    EXPECT_FALSE(temp) << "the temporary object still goes";
    EXPECT_FALSE(s->isPlaying());

    // Voices of the earlier device are forgotten, not sent to the new one.
    IAudioDevice::Install(device);
    // The loop was never stopped, yet the source must not take up its old voice again. Stop with
    // no voice of its own has to do no harm, and the next Play starts afresh.
    EXPECT_FALSE(s->isPlaying());
    s->Stop();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace paddock::test

namespace paddock::test {
namespace {

TEST(RecordingAudioDeviceTest, AHistoryLimitKeepsLiveVoicesAndTheLatestEndedOnes) {
    RecordingAudioDevice device;
    device.SetHistoryLimit(3);
    auto shortClip = AudioClip::Create("Skid", std::vector<float>(441, 0.1f), 44100);  // 10 ms
    auto longClip = AudioClip::Create("Engine", std::vector<float>(44100, 0.1f), 44100);
    IAudioDevice::VoiceParams loop;
    loop.loop = true;
    const auto engine = device.StartVoice(longClip, loop);
    std::vector<IAudioDevice::VoiceId> skids;
    for (int i = 0; i < 40; ++i) {
        skids.push_back(device.StartVoice(shortClip, {}));
        // 20 ms against a clip of 10 ms, so by the end 40 ended skids have passed through a
        // history limited to 3.
        device.Advance(0.02f);  // each skid ends before the next starts
    }
    // Seven at most: up to twice the limit of ended voices, plus the one engine still playing. Old
    // voices may therefore be dropped in batches and not one at a time.
    EXPECT_LE(device.voices().size(), 2u * 3 + 1) << "the history stays bounded";
    EXPECT_TRUE(device.IsVoicePlaying(engine)) << "a live voice is never dropped";
    ASSERT_NE(device.Find(engine), nullptr);
    // Copied from `loop`, so the update changes the gain and leaves the voice looping.
    IAudioDevice::VoiceParams louder = loop;
    louder.gain = 0.5f;
    device.UpdateVoice(engine, louder);
    EXPECT_FLOAT_EQ(device.Find(engine)->current.gain, 0.5f) << "and stays reachable";
    EXPECT_NE(device.Find(skids.back()), nullptr) << "the latest ended voice is kept";
    EXPECT_EQ(device.Find(skids.front()), nullptr) << "the oldest is forgotten";
    // Ids grow with each start, so rising ids show that dropping voices has not shuffled the rest.
    for (size_t i = 1; i < device.voices().size(); ++i) {
        EXPECT_LT(device.voices()[i - 1].id, device.voices()[i].id) << "start order kept";
    }
    // Cleared, the history moves the live voices down: they are still found by id.
    const auto late = device.StartVoice(longClip, loop);
    device.StopVoice(skids.back());  // freed, so the clear drops it from before `late`
    device.ClearHistory();
    ASSERT_EQ(device.voices().front().id, engine);
    ASSERT_EQ(device.voices().back().id, late);
    // The two live voices get different gains, so an update that landed on the wrong one after the
    // move would show. Both values are exact in binary, which allows the plain EXPECT_EQ below.
    IAudioDevice::VoiceParams softer = loop;
    softer.gain = 0.125f;
    EXPECT_TRUE(device.UpdateVoiceIfPlaying(late, softer));
    EXPECT_TRUE(device.UpdateVoiceIfPlaying(engine, louder));
    EXPECT_EQ(device.voices().back().current.gain, 0.125f);
    EXPECT_EQ(device.voices().front().current.gain, 0.5f);
    // An id the history has forgotten must still get an answer: not playing.
    EXPECT_FALSE(device.IsVoicePlaying(skids.back()));
}

TEST(RecordingAudioDeviceTest, StoppingOneVoiceLeavesTheOthersRunning) {
    // Stopped first, last and in the middle of those playing: the rest still advance, end on
    // time and answer by id.
    auto clip = AudioClip::Create("Hum", std::vector<float>(4410, 0.1f), 44100);  // 100 ms
    for (int stopped = 0; stopped < 3; ++stopped) {
        // A fresh device each round, so the counts start from nothing.
        RecordingAudioDevice device;
        IAudioDevice::VoiceId ids[3];
        for (auto& id : ids) id = device.StartVoice(clip, {});
        device.Advance(0.03f);
        device.StopVoice(ids[stopped]);
        device.StopVoice(ids[stopped]);  // a second stop changes nothing
        device.Advance(0.03f);
        EXPECT_EQ(device.playingCount(), 2) << stopped;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(device.IsVoicePlaying(ids[k]), k != stopped) << stopped << " " << k;
            // The others have run 0.03 + 0.03 = 0.06 s. The stopped voice reads 0, not the 0.03 s
            // it had reached.
            EXPECT_FLOAT_EQ(device.VoiceTime(ids[k]), k != stopped ? 0.06f : 0.0f)
                << stopped << " " << k;
            EXPECT_EQ(device.Find(ids[k])->stopped, k == stopped) << stopped << " " << k;
        }
        // Brings the remaining two to 0.11 s, past the clip's 0.1 s.
        device.Advance(0.05f);
        EXPECT_EQ(device.playingCount(), 0) << "the others end with their clip";
    }
}

TEST(RecordingAudioDeviceTest, UpdatingIfPlayingReachesOnlyVoicesStillSounding) {
    RecordingAudioDevice device;
    auto clip = AudioClip::Create("Blip", std::vector<float>(441, 0.1f), 44100);  // 10 ms
    IAudioDevice::VoiceParams quiet, loud;
    loud.gain = 0.25f;
    const auto sounding = device.StartVoice(clip, quiet);
    const auto ended = device.StartVoice(clip, quiet);
    const auto stopped = device.StartVoice(clip, quiet);
    device.StopVoice(stopped);
    // Half of the 10 ms clip: the two voices not stopped are still sounding, so the update below
    // must take.
    device.Advance(0.005f);
    EXPECT_TRUE(device.UpdateVoiceIfPlaying(sounding, loud));
    EXPECT_FLOAT_EQ(device.Find(sounding)->current.gain, 0.25f);
    device.Advance(0.01f);  // past the end of the clip for both
    EXPECT_FALSE(device.UpdateVoiceIfPlaying(ended, loud));
    // 1.0 is the gain `quiet` started it with, so the refused update left no trace.
    EXPECT_FLOAT_EQ(device.Find(ended)->current.gain, 1.0f) << "an ended voice is not touched";
    EXPECT_FALSE(device.UpdateVoiceIfPlaying(stopped, loud));
    EXPECT_FALSE(device.UpdateVoiceIfPlaying(999, loud)) << "an unknown id";
    EXPECT_FALSE(device.IsVoicePlaying(sounding)) << "it has ended too";
    // The same voice took an update while it sounded. Now that it has ended the call is refused,
    // and the gain stays at 0.25 instead of going back to 1.
    EXPECT_FALSE(device.UpdateVoiceIfPlaying(sounding, quiet));
    EXPECT_FLOAT_EQ(device.Find(sounding)->current.gain, 0.25f);
}

}  // namespace
}  // namespace paddock::test
