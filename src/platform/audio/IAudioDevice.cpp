#include "platform/audio/IAudioDevice.h"

#include "platform/audio/AudioListener.h"

namespace paddock {

IAudioDevice::~IAudioDevice() {
    // A device that goes away while installed must not be called afterwards.
    if (installed_ == this) Install(nullptr);
}

void IAudioDevice::Install(IAudioDevice* device) {
    installed_ = device;
    ++generation_;
    if (device) device->SetListenerGain(AudioListener::volume());
}

}  // namespace paddock
