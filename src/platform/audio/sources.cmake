# Audio: clips, sources, the listener and the device interface the backends implement.
list(APPEND PLATFORM_SOURCES
  audio/AudioClip.cpp
  audio/AudioListener.cpp
  audio/AudioMixer.cpp
  audio/AudioSource.cpp
  audio/GainStage.cpp
  audio/IAudioDevice.cpp
)
