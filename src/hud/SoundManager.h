#pragma once
// The sound service of a scene: applies the stored volumes (the master "Sound", and the music
// and effects groups under it), loops the scene's music, plays named sounds ("Button",
// "countdown", "start", "checkpoint") on its own audio source and plays positioned one-shot
// clips (crashes) on temporary objects. Settings sliders for the music and effects volumes bind
// to SetMusicVolume and SetEffectsVolume, which store and apply them at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

namespace paddock {

class SoundManager : public Component {
  public:
    /// One named sound; several entries may share a name and then all play.
    struct GameSounds {
        std::string soundName;  ///< lookup key, exact and case-sensitive
        std::shared_ptr<AudioClip> sound;
        static void Reflect(TypeBuilder<GameSounds>& t) {
            t.Field("soundName", &GameSounds::soundName).Field("sound", &GameSounds::sound);
        }
    };

    static void Reflect(TypeBuilder<SoundManager>& t) {
        t.Field("gameSounds", &SoundManager::gameSounds)
            .Field("backgroundMusic", &SoundManager::backgroundMusic)
            .Field("musicVolume", &SoundManager::musicVolume)
            .Field("musicVolumeSlider", &SoundManager::musicVolumeSlider)
            .Field("effectsVolumeSlider", &SoundManager::effectsVolumeSlider);
    }

    /// The stored volumes of the music and effects groups (floats 0..1, 1 when absent).

    /// The current scene's manager; empty once its object is gone.
    static inline Ref<SoundManager> instance;

    std::vector<GameSounds> gameSounds;
    std::shared_ptr<AudioClip> backgroundMusic;  ///< optional
    float musicVolume = 0.5f;                    ///< 0..1, reapplied every frame
    Ref<Slider> musicVolumeSlider;               ///< optional: shown the stored music volume
    Ref<Slider> effectsVolumeSlider;             ///< optional: shown the stored effects volume

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Master volume from the stored "Sound", 1.0 when there is none; the music and effects
    /// groups from their stored volumes.
    void SetVolume();
    /// Stores and applies the music group's volume (a settings slider's handler).
    void SetMusicVolume(float volume);
    /// Stores and applies the effects group's volume (a settings slider's handler).
    void SetEffectsVolume(float volume);
    /// Plays every entry named `name` once on this object's source, overlapping.
    void PlaySound(const std::string& name, bool sound2D);
    /// Plays every entry named `name` once at `location` on temporary sources.
    void PlaySoundAtLocation(const std::string& name, Vector3 location);
    /// Plays `clip` once at `position` from a new "One shot audio" object, gone when it ends.
    void PlayClip(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume);

  private:
    AudioSource* Source();
    /// The active object named "Background Music", if any.
    GameObject* MusicObject();

    Ref<AudioSource> audioSource_;
    // The objects named for the music when the tree was last seen, in hierarchy order.
    std::vector<GameObject*> musicCandidates_;
    const Scene* musicScene_ = nullptr;
    uint64_t musicStamp_ = 0;
};

}  // namespace paddock
