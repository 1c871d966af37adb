/*
 * Keeps a record of each started voice in voices_, in start order, and reaches those not yet freed
 * through two indexes: slotOf_, from id to record, and live_, the list walked as time advances. A
 * voice enters all three in StartVoice, moves and may end in Advance, and leaves the two indexes
 * in StopVoice while its record stays as history. Code that compacts voices_ has to rewrite
 * slotOf_ first and then call ReindexLive, which derives live_ from it.
 */
#include "engine/headless/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/audio/AudioClip.h"

namespace paddock {

IAudioDevice::VoiceId RecordingAudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip,
                                                       const VoiceParams& params) {
    if (!clip || clip->samples.empty()) return 0;
    Voice v;
    v.id = nextId_++;
    v.clip = clip->name;
    v.clipLength = clip->length();
    v.started = params;
    v.current = params;
    v.startTime = Time::timeAsDouble();
    // The record is pushed two lines down, so the present size is the index it will get.
    live_.push_back({v.id, static_cast<uint32_t>(voices_.size()), clip});
    SetSlot(v.id, voices_.size(), v.playing());
    voices_.push_back(v);
    if (historyLimit_ > 0 && voices_.size() >= nextTrim_) TrimHistory();
    return v.id;
}

void RecordingAudioDevice::TrimHistory() {
    // Keeps every voice still sounding and the latest ended ones, in start order; an ended
    // voice that goes is forgotten by id too.
    size_t endedToKeep = historyLimit_;
    std::vector<bool> keep(voices_.size(), false);
    for (size_t i = voices_.size(); i-- > 0;) {
        if (voices_[i].playing()) {
            keep[i] = true;
        } else if (endedToKeep > 0) {
            keep[i] = true;
            --endedToKeep;
        }
    }
    std::vector<Voice> kept;
    kept.reserve(voices_.size());
    for (size_t i = 0; i < voices_.size(); ++i) {
        const VoiceId id = voices_[i].id;
        const bool live = id < slotOf_.size() && slotOf_[id] != 0;
        if (!keep[i]) {
            // A voice that ran out but was not stopped is still live; forgetting it also drops the
            // hold on its clip.
            if (live) Forget(id);
            continue;
        }
        if (live) SetSlot(id, kept.size(), voices_[i].playing());
        kept.push_back(std::move(voices_[i]));
    }
    voices_ = std::move(kept);
    ReindexLive();
    // Waiting for another historyLimit_ records spreads the cost of the copy. With a limit of 100
    // the first trim comes at 200 records; if 5 of them play, 105 stay and the next trim comes at
    // 205.
    nextTrim_ = voices_.size() + historyLimit_;
}

void RecordingAudioDevice::ReindexLive() {
    for (LiveVoice& live : live_) live.index = (slotOf_[live.id] & kIndexBits) - 1;
}

void RecordingAudioDevice::SetSlot(VoiceId voice, size_t index, bool playing) {
    // Index 4 of a playing voice is stored as 0x80000005, and as 5 once it has ended.
    if (voice >= slotOf_.size()) slotOf_.resize(voice + 1, 0);
    slotOf_[voice] = static_cast<uint32_t>(index + 1) | (playing ? kPlayingBit : 0);
}

RecordingAudioDevice::Voice* RecordingAudioDevice::Live(VoiceId voice) {
    const size_t slot = voice < slotOf_.size() ? slotOf_[voice] & kIndexBits : 0;
    return slot ? &voices_[slot - 1] : nullptr;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Live(VoiceId voice) const {
    return const_cast<RecordingAudioDevice*>(this)->Live(voice);
}

// Searches the whole history, so it also finds stopped voices, which Live no longer knows.
const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) const {
    for (const Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

void RecordingAudioDevice::End(Voice& v, bool stopped) {
    if (!v.playing()) return;
    v.endTime = Time::timeAsDouble();
    // Only the playing bit goes. The index stays, so VoiceTime still answers for an ended voice
    // until it is stopped.
    if (!v.playing()) slotOf_[v.id] &= kIndexBits;
    v.stopped = stopped;
}

void RecordingAudioDevice::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    if (Voice* v = Live(voice)) v->current = params;
}

bool RecordingAudioDevice::UpdateVoiceIfPlaying(VoiceId voice, const VoiceParams& params) {
    // Asked by every source every frame: the table answers without the voice's record.
    const uint32_t slot = voice < slotOf_.size() ? slotOf_[voice] : 0;
    // Unknown and freed ids have a slot of 0 and leave here too.
    if (!(slot & kPlayingBit)) return false;
    voices_[(slot & kIndexBits) - 1].current = params;
    return true;
}

void RecordingAudioDevice::Forget(VoiceId voice) {
    for (size_t k = 0; k < live_.size(); ++k) {
        if (live_[k].id != voice) continue;
        if (k + 1 != live_.size()) live_[k] = std::move(live_.back());
        live_.pop_back();
        break;
    }
    slotOf_[voice] = 0;
}

void RecordingAudioDevice::StopVoice(VoiceId voice) {
    Voice* v = Live(voice);
    if (!v) return;
    // Has to come before Forget, which zeroes the slot. A voice that already ran out keeps its end
    // time and stays marked as not stopped.
    End(*v, true);
    Forget(voice);
}

bool RecordingAudioDevice::IsVoicePlaying(VoiceId voice) const {
    return voice < slotOf_.size() && (slotOf_[voice] & kPlayingBit) != 0;
}

float RecordingAudioDevice::VoiceTime(VoiceId voice) const {
    const Voice* v = Live(voice);
    return v ? v->position : 0.0f;
}

void RecordingAudioDevice::SetListenerPose(Vector3 position, Quaternion rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void RecordingAudioDevice::SetListenerGain(float gain) {
    listenerGain_ = gain;
}

void RecordingAudioDevice::Advance(float seconds) {
    for (const LiveVoice& live : live_) {
        Voice* v = &voices_[live.index];
        if (!v->playing()) continue;
        // Pitch scales the speed: 0.5 s at pitch 2 moves 1 s, so a looping 3 s clip at 2.8 s goes
        // to 3.8 and wraps to 0.8.
        v->position += seconds * v->current.pitch;
        if (v->position < v->clipLength) continue;
        if (v->current.loop && v->clipLength > 0) {
            v->position = std::fmod(v->position, v->clipLength);
        } else {
            v->position = v->clipLength;
            End(*v, false);
        }
    }
}

// The pointers lead into voices_ and go stale when a voice is started or the history is trimmed or
// cleared.
std::vector<const RecordingAudioDevice::Voice*> RecordingAudioDevice::VoicesOf(
    const std::string& clipName) const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices_) {
        if (v.clip == clipName) out.push_back(&v);
    }
    return out;
}

int RecordingAudioDevice::playingCount() const {
    int n = 0;
    for (const LiveVoice& live : live_) {
        if (voices_[live.index].playing()) ++n;
    }
    return n;
}

void RecordingAudioDevice::ClearHistory() {
    std::vector<Voice> kept;
    for (Voice& v : voices_) {  // in start order
        // Ended voices not yet stopped still have a slot and are kept as well.
        if (v.id >= slotOf_.size() || slotOf_[v.id] == 0) continue;
        SetSlot(v.id, kept.size(), v.playing());
        kept.push_back(std::move(v));
    }
    voices_ = std::move(kept);
    ReindexLive();
}

}  // namespace paddock
