#pragma once
// Puts the engine together from the backends: the game, the tests and the benchmarks all build
// theirs here, so the frame order of the systems is written down once.
//
// Each hook of a frame (see Engine::RunFrame) runs the systems in the order they were added,
// and this is that order:
//   1. audio    BeginFrame lets the device's clock run before the frame reads input; EndFrame
//               sends the frame's listener and voices before the window shows the frame.
//   2. physics  FixedStep: the world steps, then triggers and collisions are delivered.
//   3. input    BeginFrame polls the sources (in the order given, the window's last).
//   4. render   Render draws the frame after LateUpdate.
//   5. window   EndFrame takes a requested screenshot of what was drawn, then swaps.
// Systems are also created in this order: the input system's constructor clears Input and
// UIInput, and each backend installs itself as its service when it is made.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/IInputSource.h"

namespace paddock {

class AudioSystem;
class BulletPhysicsSystem;
class Engine;
class EngineSystem;
class IAudioDevice;
class IPreferencesStore;
class InputSystem;
class OpenALAudioDevice;
class RecordingAudioDevice;
class RenderSystem;
class SdlWindow;
class SdlWindowSystem;

class EngineAssembly {
  public:
    enum class Sound {
        None,       // no audio system at all: no device, no synthesised clips
        Recording,  // a device that records what would be heard (headless runs, tests)
        SoundCard,  // the system's default output through OpenAL
        Loopback,   // OpenAL mixing into memory (tests of the OpenAL backend)
    };

    /// What to build. The defaults are the headless game; a caller leaves out what it does not
    /// want, and gives a window to draw.
    struct Options {
        /// Set on the engine before any system is made; null leaves the engine's store alone.
        IPreferencesStore* store = nullptr;

        Sound sound = Sound::Recording;
        /// Ended voices the recording device keeps (0: all of them).
        size_t recordingHistoryLimit = 0;
        int loopbackRate = 48000;  ///< (Hz)
        int loopbackChannels = 2;  ///< 1 or 2

        bool physics = true;

        bool input = true;
        /// Polled in this order, before the window's own source.
        std::vector<std::unique_ptr<IInputSource>> inputSources{};

        /// The window to draw into and read from; null runs headless (nothing below applies).
        /// Not owned: it must outlive the engine, whose renderer frees GL objects at the end.
        SdlWindow* window = nullptr;
        bool windowInput = true;  ///< keyboard, mouse, touch and pads through the window
        bool render = true;
        bool showFrameRate = false;
        /// The window system: shows each frame and takes screenshots. Off for callers that
        /// read a frame before swapping themselves.
        bool showFrames = true;
    };

    /// The systems built, for callers that talk to one; null where left out.
    struct Systems {
        AudioSystem* audio = nullptr;
        RecordingAudioDevice* recording = nullptr;
        OpenALAudioDevice* openal = nullptr;  ///< the sound card or the loopback device
        BulletPhysicsSystem* physics = nullptr;
        InputSystem* input = nullptr;
        RenderSystem* render = nullptr;
        SdlWindowSystem* window = nullptr;
        /// Why a part asked for could not be built (no loopback mixing, no OpenGL 3.3 on the
        /// window); the parts before it stay in place and none after it is added. Empty when
        /// everything asked for is in place.
        std::string error;
    };

    /// Adds the systems `options` asks for to `engine`, in the frame order above. The engine
    /// may already hold a scene: each system is told of it as it is added.
    static Systems Assemble(Engine& engine, Options options);

    /// The parts that need the sound card, a window or OpenGL. They live in the library
    /// paddock_assembly (engine/desktop), which hands them over here when a program links it;
    /// a program that links only paddock_assembly_headless (the race benchmark) does not load
    /// SDL, OpenGL or OpenAL at all, and asking it for them is refused with a message.
    struct DesktopParts {
        std::unique_ptr<IAudioDevice> (*openSoundCard)(OpenALAudioDevice*& built);
        std::unique_ptr<IAudioDevice> (*openLoopback)(int rate, int channels, std::string& error,
                                                      OpenALAudioDevice*& built);
        std::unique_ptr<IInputSource> (*windowInput)(SdlWindow* window);
        std::unique_ptr<EngineSystem> (*renderer)(bool showFrameRate, std::string& error,
                                                  RenderSystem*& built);
        std::unique_ptr<EngineSystem> (*windowSystem)(SdlWindow& window, RenderSystem* renderer,
                                                      SdlWindowSystem*& built);
    };
    static void ProvideDesktopParts(const DesktopParts* parts);

  private:
    static const DesktopParts* desktop_;

    static void AddAudio(Engine& engine, const Options& options, Systems& built);
    static void AddPhysics(Engine& engine, const Options& options, Systems& built);
    static void AddInput(Engine& engine, Options& options, Systems& built);
    static void AddRenderer(Engine& engine, const Options& options, Systems& built);
    static void AddWindow(Engine& engine, const Options& options, Systems& built);
};

}  // namespace paddock
