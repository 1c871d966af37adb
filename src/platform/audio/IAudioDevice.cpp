#include "platform/audio/IAudioDevice.h"

#include "platform/audio/AudioListener.h"

namespace paddock {

namespace {
IAudioDevice* g_device = nullptr;
uint64_t g_generation = 1;
}  // namespace

IAudioDevice::~IAudioDevice() {
    // A device that goes away while installed must not be called afterwards.
    if (g_device == this) Install(nullptr);
}

void IAudioDevice::Install(IAudioDevice* device) {
    g_device = device;
    ++g_generation;
    if (device) device->SetListenerGain(AudioListener::volume());
}

IAudioDevice* IAudioDevice::installed() {
    return g_device;
}
uint64_t IAudioDevice::generation() {
    return g_generation;
}

}  // namespace paddock
