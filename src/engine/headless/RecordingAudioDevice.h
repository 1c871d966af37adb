#pragma once
// A sound device that plays nothing and writes down what would have been heard: every voice
// with its clip, volume, pitch, spatial blend, position and times, and the listener's gain
// and pose. Voices advance with the frame time they are given, so clips end on time.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace paddock {

class RecordingAudioDevice : public IAudioDevice {
  public:
    /// One started voice, kept after it ends.
    struct Voice {
        VoiceId id = 0;
        std::string clip;      ///< clip name
        float clipLength = 0;  ///< (s)
        VoiceParams started;   ///< as sent when it started
        VoiceParams current;   ///< as last sent
        double startTime = 0;  ///< (s) game time
        double endTime = -1;   ///< (s) game time it finished or was stopped; -1 while playing
        bool stopped = false;  ///< stopped before its end
        float position = 0;    ///< (s) inside the clip
        bool playing() const { return endTime < 0; }
    };

    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip,
                       const VoiceParams& params) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    bool UpdateVoiceIfPlaying(VoiceId voice, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    float VoiceTime(VoiceId voice) const override;
    void SetListenerPose(Vector3 position, Quaternion rotation) override;
    void SetListenerGain(float gain) override;
    void Advance(float seconds) override;

    /// Every voice ever started, in start order.
    const std::vector<Voice>& voices() const { return voices_; }
    /// The voices of one clip, in start order.
    std::vector<const Voice*> VoicesOf(const std::string& clipName) const;
    const Voice* Find(VoiceId voice) const;
    int playingCount() const;
    float listenerGain() const { return listenerGain_; }
    Vector3 listenerPosition() const { return listenerPosition_; }
    Quaternion listenerRotation() const { return listenerRotation_; }
    /// Forgets the history; voices still playing stay known.
    void ClearHistory();
    /// Keeps at most about this many ended voices (0: all of them), so that a long headless
    /// race does not grow its memory with every skid and engine start.
    void SetHistoryLimit(size_t endedVoices) {
        historyLimit_ = endedVoices;
        nextTrim_ = 2 * endedVoices;
    }

  private:
    Voice* Live(VoiceId voice);
    const Voice* Live(VoiceId voice) const;
    void End(Voice& v, bool stopped);
    void TrimHistory();
    void SetSlot(VoiceId voice, size_t index, bool playing);
    size_t historyLimit_ = 0;
    size_t nextTrim_ = 0;

    void Forget(VoiceId voice);

    std::vector<Voice> voices_;
    struct LiveVoice {
        VoiceId id;
        uint32_t index;                         // into voices_, as slotOf_ has it
        std::shared_ptr<const AudioClip> clip;  // held while the voice may sound
    };
    /// Puts the live voices' indices back after voices_ was compacted.
    void ReindexLive();
    // Started and not yet freed, side by side for the walk of every frame; nothing depends
    // on its order.
    std::vector<LiveVoice> live_;
    // Where a live voice is in voices_, for the look-ups of every source every frame: ids are
    // handed out in turn, so this is a plain table (0: not live, else index + 1), a few bytes
    // a voice. The top bit repeats the voice's playing(), so that the question asked most
    // needs no trip to the record.
    static constexpr uint32_t kPlayingBit = 0x80000000u;
    static constexpr uint32_t kIndexBits = ~kPlayingBit;
    std::vector<uint32_t> slotOf_;
    VoiceId nextId_ = 1;
    float listenerGain_ = 1;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_ = Quaternion::identity();
};

}  // namespace paddock
