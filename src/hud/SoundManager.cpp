#include "hud/SoundManager.h"

#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

namespace {
const char* const kMusicObject = "Background Music";

float Stored(const ProfileKey& key) {
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetFloat(key) : key.floatDefault;
}
}  // namespace

void SoundManager::Awake() {
    instance = this;
    SetVolume();
}

void SoundManager::Start() {
    if (Slider* s = musicVolumeSlider.get())
        s->SetValueWithoutNotify(Stored(ProfileKeys::MusicVolume));
    if (Slider* s = effectsVolumeSlider.get())
        s->SetValueWithoutNotify(Stored(ProfileKeys::EffectsVolume));
    if (!backgroundMusic) return;
    GameObject* music = GameObject::Create(kMusicObject);
    if (!music) return;
    AudioSource* source = music->AddComponent<AudioSource>();
    source->clip = backgroundMusic;
    source->loop = true;
    source->volume = musicVolume;
    source->spatialBlend = 0;
    source->output = AudioMixer::Group::Music;
    source->Play();
}

void SoundManager::Update() {
    if (GameObject* music = MusicObject()) {
        if (auto* source = music->GetComponent<AudioSource>()) source->volume = musicVolume;
    }
}

void SoundManager::SetVolume() {
    AudioListener::SetVolume(Stored(ProfileKeys::Sound));
    AudioMixer::SetVolume(AudioMixer::Group::Music, Stored(ProfileKeys::MusicVolume));
    AudioMixer::SetVolume(AudioMixer::Group::Effects, Stored(ProfileKeys::EffectsVolume));
}

void SoundManager::SetMusicVolume(float volume) {
    AudioMixer::SetVolume(AudioMixer::Group::Music, volume);
    PlayerPrefs::SetFloat(ProfileKeys::MusicVolume, AudioMixer::volume(AudioMixer::Group::Music));
}

void SoundManager::SetEffectsVolume(float volume) {
    AudioMixer::SetVolume(AudioMixer::Group::Effects, volume);
    PlayerPrefs::SetFloat(ProfileKeys::EffectsVolume,
                          AudioMixer::volume(AudioMixer::Group::Effects));
}

GameObject* SoundManager::MusicObject() {
    // A search by name walks the whole scene. The objects carrying the name, active or not, are
    // listed again only when the scene's tree changes; the answer is the first of them that is
    // active and still carries the name, as a search would find. Lights switching on and off
    // every step then cost nothing.
    Scene* scene = Scene::active();
    if (!scene) return nullptr;
    const uint64_t stamp = scene->TreeStamp();
    if (scene != musicScene_ || stamp != musicStamp_) {
        musicCandidates_.clear();
        for (GameObject* go : scene->AllObjectsInHierarchyOrder()) {
            if (go->name == kMusicObject) musicCandidates_.push_back(go);
        }
        musicScene_ = scene;
        musicStamp_ = stamp;
    }
    for (GameObject* go : musicCandidates_) {
        if (go->activeInHierarchy() && go->name == kMusicObject) return go;
    }
    return nullptr;
}

AudioSource* SoundManager::Source() {
    if (!audioSource_) {
        // The manager's object is meant to carry a source; one is added if the scene forgot it.
        audioSource_ = GetComponent<AudioSource>();
        if (!audioSource_) audioSource_ = gameObject()->AddComponent<AudioSource>();
    }
    return audioSource_.get();
}

void SoundManager::PlaySound(const std::string& name, bool sound2D) {
    AudioSource* source = Source();
    source->spatialBlend = sound2D ? 0.0f : 1.0f;
    for (const GameSounds& s : gameSounds) {
        if (s.soundName == name) source->PlayOneShot(s.sound);
    }
}

void SoundManager::PlaySoundAtLocation(const std::string& name, Vector3 location) {
    Source()->spatialBlend = 1;
    for (const GameSounds& s : gameSounds) {
        if (s.soundName == name) AudioSource::PlayClipAtPoint(s.sound, location);
    }
}

void SoundManager::PlayClip(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                            float volume) {
    // A crash list entry whose clip failed to load plays nothing (the loader said why).
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    if (!go) return;
    go->transform()->SetPosition(position);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->spatialBlend = 1;
    source->clip = clip;
    source->volume = volume;
    source->Play();
    Object::Destroy(go, clip->length());
}

PADDOCK_REGISTER_COMPONENT(SoundManager)
PADDOCK_UI_HANDLER(SoundManager, SetMusicVolume)
PADDOCK_UI_HANDLER(SoundManager, SetEffectsVolume)

}  // namespace paddock
