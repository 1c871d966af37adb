// Draws the track list's pictures: each track scene through the game's own renderer, from a
// camera over the start looking down the grid, into <out>/View_<scene>.png (512 x 288), and
// beside it <out>/View_<scene>.hash, the hash of the track source it was drawn from, which the
// menu test compares with the source to tell a picture gone stale.
//
//   trackpictures --content build/content --out content/resources/Menu/Tracks
//                 --sources content/tracks solenne_bowl kestrel_docks ...
//
// Without a display SDL draws into memory (SDL_VIDEODRIVER=offscreen). The frame time is fixed
// and the race is seeded, so a machine draws the same picture every time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "camera/RacerName.h"
#include "camera/RacerPointer.h"
#include "camera/WaypointArrow.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/PngWriter.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "race/RaceManager.h"
#include "race/SpawnpointContainer.h"

namespace paddock {
namespace {

constexpr int kWidth = 512, kHeight = 288;

// FNV-1a, 64 bits, of the source file's bytes.
bool SourceHash(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    out = hex;
    return true;
}

// Only the picture's camera draws, with no interface over it and no racer markers, which
// are sized for the chase camera.
void ShowOnly(Scene& scene, Camera* camera) {
    for (Camera* c : scene.FindObjectsOfType<Camera>()) c->SetEnabled(c == camera);
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) c->gameObject()->SetActive(false);
    for (RacerPointer* p : scene.FindObjectsOfType<RacerPointer>())
        p->gameObject()->SetActive(false);
    for (RacerName* n : scene.FindObjectsOfType<RacerName>()) n->gameObject()->SetActive(false);
    for (WaypointArrow* a : scene.FindObjectsOfType<WaypointArrow>())
        a->gameObject()->SetActive(false);
}

bool Draw(const std::string& content, const std::string& scene, const std::string& file,
          std::string& error) {
    SdlWindow::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    o.resizable = false;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(o, error);
    if (!window) return false;
    MemoryPreferencesStore store;  // the engine flushes it as it goes
    EngineOptions eo;
    eo.contentRoot = content;
    eo.fixedFrameTime = 1.0f / 60.0f;
    Engine engine(eo);
    EngineAssembly::Systems built =
        EngineAssembly::Assemble(engine, {.store = &store,
                                          .sound = EngineAssembly::Sound::None,
                                          .input = false,
                                          .window = window.get(),
                                          .showFrames = false});
    if (!built.render) {
        error = built.error;
        return false;
    }
    PlayerPrefs::SetInt("RaceType", 1);  // a circuit race: the full grid on the line
    PlayerPrefs::SetInt("Opponents", 17);
    RaceManager::playerAutopilot = true;
    Random::InitState(1);
    if (!engine.LoadSceneNow(scene)) {
        error = "the scene '" + scene + "' does not load";
        return false;
    }
    Scene& s = *engine.scene();
    built.render->SetDrawing(false);
    engine.RunFrames(30);  // the cars are on the grid, the countdown runs

    auto* grid = s.FindObjectOfType<SpawnpointContainer>();
    if (!grid || grid->spawnpoints.size() < 2 || !grid->spawnpoints[1]) {
        error = "the scene '" + scene + "' has no grid";
        return false;
    }
    Transform* pole = grid->spawnpoints[1].get();
    const Vector3 forward = pole->forward();
    GameObject* eye = GameObject::Create("TrackPictureCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 3000;
    camera->depth = 100;
    // Behind and above the pole, looking over the grid down the start of the lap.
    eye->transform()->SetPosition(pole->position() - forward * 40 + Vector3::up() * 22);
    eye->transform()->LookAt(pole->position() + forward * 40);

    ShowOnly(s, camera);
    built.render->SetDrawing(true);
    engine.RunFrames(1);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = built.render->ReadScreen(w, h);
    window->Swap();
    RaceManager::playerAutopilot = false;
    if (w != kWidth || h != kHeight) {
        error = "drew " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    return PngWriter::Write(file, w, h, rgba, error);
}

int Run(int argc, char** argv) {
    std::string content, out, sources;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--content" || a == "--out" || a == "--sources") && i + 1 < argc) {
            (a == "--content" ? content : a == "--out" ? out : sources) = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "trackpictures: unknown option '%s'\n", a.c_str());
            return 2;
        } else {
            scenes.push_back(a);
        }
    }
    if (content.empty() || out.empty() || sources.empty() || scenes.empty()) {
        std::fprintf(stderr,
                     "usage: trackpictures --content DIR --out DIR --sources DIR scene...\n");
        return 2;
    }
    int failed = 0;
    for (const std::string& scene : scenes) {
        std::string hash, error;
        if (!SourceHash(sources + "/" + scene + ".track.json", hash)) {
            std::fprintf(stderr, "trackpictures: no track source for '%s'\n", scene.c_str());
            ++failed;
            continue;
        }
        const std::string picture = out + "/View_" + scene + ".png";
        if (!Draw(content, scene, picture, error)) {
            std::fprintf(stderr, "trackpictures: %s: %s\n", scene.c_str(), error.c_str());
            ++failed;
            continue;
        }
        std::ofstream(out + "/View_" + scene + ".hash") << hash << "\n";
        std::printf("%s\n", picture.c_str());
    }
    return failed ? 1 : 0;
}

}  // namespace
}  // namespace paddock

int main(int argc, char** argv) {
    return paddock::Run(argc, argv);
}
