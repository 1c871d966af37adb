#pragma once
// The volume groups under the master volume: the player sets music and effects apart. Every
// source plays into one group (AudioSource::output), and its voices sound at the source's
// volume times the group's; the listener volume (the master, 0 while paused) is over both.
namespace paddock {

class AudioMixer {
  public:
    enum class Group { Effects = 0, Music = 1 };

    /// 0..1; both start at 1.
    static float volume(Group group);
    /// Kept within 0..1; the sources send it with their next frame.
    static void SetVolume(Group group, float volume);

    /// 0..1, under the effects volume: the gain staging of the effects' looping main clips
    /// (engines, skids), which the audio system sets each frame so that a crowd of them fits
    /// the headroom (see GainStage). Starts at 1; one-shots and music never get it.
    static float loopGain();
    static void SetLoopGain(float gain);
};

}  // namespace paddock
