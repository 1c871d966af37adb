/*
 * Runs the game's loaders and short stretches of play on content in which one file has been
 * swapped. The constructor collects slots, the files a case may stand for, under their kind;
 * CaseOf() turns raw input into a case for one of them. Run() puts the case into a mirror, resets
 * the game's global state and hands over to Execute(), which picks the treatment by the slot's
 * use. Preferences, input, time scale and the resource cache are shared by the whole process, so
 * cases have to run one after another.
 */
#include "FuzzTargets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "RaceServices.h"
#include "TrackBuilder.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "career/MenuScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/bullet/BulletPhysicsSystem.h"
#include "engine/core/Engine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/TerrainData.h"
#include "platform/render/Texture2D.h"
#include "race/RaceManager.h"

namespace paddock::fuzz {

namespace fs = std::filesystem;

namespace {

// A content folder by the name a case gives it: the built content, a test area's fixture
// content, the committed input scripts, or this harness's own seed scripts.
fs::path RootDir(const std::string& root) {
    // Only lower-case letters and underscores pass, so a name read from a saved case cannot carry
    // a slash or dots into a path.
    if (root.empty() || root.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos)
        throw std::runtime_error("'" + root + "' is not a content folder name");
    if (root == "content") return PADDOCK_CONTENT_DIR;
    if (root == "scripts") return fs::path(PADDOCK_SOURCE_DIR) / "tests/platform/input/scripts";
    if (root == "seeds") return fs::path(PADDOCK_SOURCE_DIR) / "tests/fuzz/seeds";
    // Saved cases name the fixture areas by their old short names; the folders have since
    // moved to mirror src/.
    static const std::map<std::string, std::string> kAreaFolders = {
        {"app", "app"},
        {"audio", "engine/audio"},
        {"drivers", "vehicle/drivers"},
        {"input", "platform/input"},
        {"menu", "career"},
        {"platform", "platform"},
        {"race_control", "race/control"},
        {"store", "engine/sqlite"},
        {"ui", "platform/ui"}};
    const auto area = kAreaFolders.find(root);
    if (area == kAreaFolders.end())
        throw std::runtime_error("'" + root + "' is not a content folder name");
    // For example, "menu" leads to tests/career/content and "store" to
    // tests/engine/sqlite/content.
    return fs::path(PADDOCK_SOURCE_DIR) / "tests" / area->second / "content";
}

// Cuts the last extension only, and only when the dot lies in the file name: "a/b.glb" gives
// "a/b", while "a.b/c" stays whole because its dot comes before the last slash.
std::string Stem(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? path
               : path.substr(0, dot);
}

// Makes the name that Resources::Load is given: "resources/Cars/Wheels.glb" becomes "Cars/Wheels".
// A path without the prefix just loses its extension.
std::string AfterResources(const std::string& path) {
    const std::string prefix = "resources/";
    return path.rfind(prefix, 0) == 0 ? Stem(path.substr(prefix.size())) : Stem(path);
}

// The same FNV-1a as in FuzzCase::Name. It is spelled out because std::hash may differ between
// standard libraries, and a saved case must choose the same slot and race everywhere.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : s) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::vector<std::string> FilesIn(const fs::path& dir, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that is missing gives an empty list instead of an exception.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // The name must be longer than the extension, so a file called just ".json" is passed
        // over.
        if (e.is_regular_file() && name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            out.push_back(name);
        }
    }
    // Directory order is unspecified, and CaseOf() chooses slots by index, so the order has to be
    // fixed here.
    std::sort(out.begin(), out.end());
    return out;
}

// A race as the menu would start it, varied by the case so that every race type and a few
// field sizes come up; the same case always gets the same race.
void SetRacePreferences(const FuzzSlot& slot, const FuzzCase& c) {
    // Different parts of one hash set the three numbers: race type 1 to 5, laps 1 or 2, opponents
    // 1 to 3. A hash of 0x20100 (131328) gives type 3 + 1 = 4, 1 + 513 % 2 = 2 laps and 1 + 2 % 3
    // = 3 opponents.
    const uint64_t h = Hash(c.bytes);
    PlayerPrefs::SetInt("RaceType", static_cast<int>(h % 5) + 1);
    PlayerPrefs::SetInt("Laps", 1 + static_cast<int>((h >> 8) % 2));
    PlayerPrefs::SetInt("Opponents", 1 + static_cast<int>((h >> 16) % 3));
    // The slot of a player's car names that car, so the race spawns the very template the case has
    // changed.
    PlayerPrefs::SetString("PlayerCar", slot.car.empty() ? "Apex" : slot.car);
}

// Frames a host scene runs: the spawn, the first physics steps and a little of the race.
int FramesFor(const FuzzSlot& slot) {
    // At the fixed 1/60 s a frame, 90 frames are 1.5 s of play, 20 a third of a second and 6 a
    // tenth. The short run is for the built content's scenes other than the menu.
    if (slot.use == Use::Input) return 90;
    return slot.hostRoot == "content" && slot.host != "Menu" ? 6 : 20;
}

struct Host {
    std::unique_ptr<Engine> engine;
    bool loaded = false;
};

// The fixed frame time and seed take the clock and chance out of a run, so a case behaves the same
// when replayed. Each call makes a new engine, which goes away with the returned Host.
Host StartEngine(const fs::path& root, std::unique_ptr<IInputSource> input = nullptr) {
    Host h;
    EngineOptions o;
    o.contentRoot = root.string();
    o.fixedFrameTime = 1.0f / 60.0f;
    o.seed = 1;
    h.engine = std::make_unique<Engine>(o);
    auto recording = std::make_unique<RecordingAudioDevice>();
    recording->SetHistoryLimit(16);
    h.engine->AddSystem(std::make_unique<AudioSystem>(std::move(recording)));
    h.engine->AddSystem(std::make_unique<BulletPhysicsSystem>());
    auto inputSystem = std::make_unique<InputSystem>();
    // Without a script the input system still runs, only with no source added here.
    if (input) inputSystem->AddSource(std::move(input));
    h.engine->AddSystem(std::move(inputSystem));
    return h;
}

// False means that the scene did not load, which is an ordinary outcome for damaged content and no
// failure of the case. What happens during the frames does not change the result.
bool RunHost(const FuzzSlot& slot, const fs::path& root,
             std::unique_ptr<IInputSource> input = nullptr) {
    Host h = StartEngine(root, std::move(input));
    if (!h.engine->LoadSceneNow(slot.host)) return false;
    h.engine->RunFrames(FramesFor(slot));
    return true;
}

// A replay as the game reads it; past its checksum (made right again) its contents are read
// and, when taken, played for a while on the profile and track it names.
bool RunReplay(const std::string& bytes, const fs::path& root) {
    std::string error;
    // The first parse takes the bytes as they came, checksum and all, and its result is dropped.
    // The second gets resealed bytes, so that a change is not stopped at the checksum and reaches
    // the reading behind it.
    ReplayFile::Parse(bytes, error);
    auto replay = ReplayFile::Parse(ReplayFile::Resealed(bytes), error);
    if (!replay) return false;
    // The replay's own entries go in after SetRacePreferences() has run and before the engine
    // starts, so they win where both set the same key.
    for (const PreferenceEntry& e : replay->profile) {
        if (const auto* i = std::get_if<int32_t>(&e.value)) PlayerPrefs::SetInt(e.key, *i);
        if (const auto* f = std::get_if<float>(&e.value)) PlayerPrefs::SetFloat(e.key, *f);
        if (const auto* v = std::get_if<std::string>(&e.value)) PlayerPrefs::SetString(e.key, *v);
    }
    Host h = StartEngine(root);
    auto player = std::make_unique<ReplayPlayer>(*replay);
    // The engine takes over the player, so this plain pointer is good only as long as h lives.
    ReplayPlayer* p = player.get();
    h.engine->AddSystem(std::move(player));
    const std::string scene = replay->settings.scene.empty() ? "speedway" : replay->settings.scene;
    // The name comes out of the case's bytes, so it is looked up in the build list before any
    // loading is tried.
    if (h.engine->buildList().IndexOf(scene) < 0 || !h.engine->LoadSceneNow(scene)) return false;
    // Each frame's length comes from the replay and not from the fixed frame time. The count is
    // fixed, so a replay that claims to be very long cannot stretch the case.
    for (int i = 0; i < 90; ++i) h.engine->RunFrame(p->NextDelta());
    p->Finish();
    return true;
}

// A static mesh or terrain under a falling box, and rays down onto it.
bool RunPhysicsProbe(const FuzzSlot& slot, const fs::path& root) {
    Host h = StartEngine(root);
    Scene& scene = h.engine->NewScene("Probe");
    const std::string res = AfterResources(slot.path);
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->SetActive(false);  // the collider joins the world when its data is in place
    Vector3 centre;
    // The file name decides: "Terrain.terrain" becomes a terrain collider, and other names are
    // loaded as a mesh.
    if (slot.path.find(".terrain") != std::string::npos) {
        auto terrain = Resources::Load<TerrainData>(res);
        if (!terrain) return false;
        ground->AddComponent<TerrainCollider>()->terrainData = terrain;
        // Half the size is the middle of a terrain whose corner lies at the origin: a size of
        // (200, 40, 200) gives (100, 20, 100), so the box starts at height 23.
        centre = terrain->size * 0.5f;
    } else {
        auto mesh = Resources::Load<Mesh>(res);
        if (!mesh) return false;
        ground->AddComponent<MeshCollider>()->sharedMesh = mesh;
        centre = mesh->bounds.center;
    }
    ground->SetActive(true);
    GameObject* box = scene.CreateGameObject("Box");
    box->transform()->SetPosition(centre + Vector3(0, 3, 0));
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>()->mass = 600;
    h.engine->RunFrames(20);
    RaycastHit hit;
    // Casts 25 rays on a grid with offsets of -14, -7, 0, 7 and 14. Each starts 500 above the
    // centre and is 2000 long, so it reaches 1500 below it. The hits are not looked at; the point
    // is to run the queries against the loaded shape.
    for (int i = -2; i <= 2; ++i) {
        for (int k = -2; k <= 2; ++k) {
            Physics::Raycast(centre + Vector3(i * 7.0f, 500, k * 7.0f), Vector3(0, -1, 0), hit,
                             2000);
        }
    }
    return true;
}

}  // namespace

// These names must match the kinds that the constructor files its slots under, since Slots() and
// Find() look them up by that text.
const std::vector<std::string>& FuzzTargets::Kinds() {
    static const std::vector<std::string> kinds = {"scene",    "template", "track", "input",
                                                   "resource", "gltf",     "replay"};
    return kinds;
}

FuzzTargets::FuzzTargets(fs::path scratch) : scratch_(std::move(scratch)) {
    // An empty hostRoot means that the file and its host scene share one content folder. A slot
    // whose seed file does not exist is dropped, so content that has not been built leaves fewer
    // slots and causes no error.
    auto add = [this](const std::string& kind, const std::string& root, const std::string& path,
                      Use use, const std::string& hostRoot = "", const std::string& host = "",
                      bool binary = false, const std::string& car = "") {
        FuzzSlot s{kind, root, path, use, hostRoot.empty() ? root : hostRoot, host, binary, car};
        if (fs::exists(RootDir(s.root) / s.path)) slots_[s.kind].push_back(std::move(s));
    };
    // Scenes: the game's own and the test areas' fixtures.
    for (const char* name : {"Menu", "speedway", "solenne_bowl", "kestrel_docks"}) {
        add("scene", "content", std::string("scenes/") + name + ".json", Use::Scene, "", name);
    }
    for (auto [root, name] :
         std::initializer_list<std::pair<const char*, const char*>>{{"race_control", "RaceFixture"},
                                                                    {"menu", "Menu"},
                                                                    {"menu", "FixtureTrack"},
                                                                    {"drivers", "PlayerControls"},
                                                                    {"audio", "Sounds"},
                                                                    {"app", "Plain"}}) {
        add("scene", root, std::string("scenes/") + name + ".json", Use::Scene, "", name);
    }
    // Templates, inside the race that spawns them.
    for (const char* car : {"Apex", "Falcon", "Sprint"}) {
        // The car's name travels with the slot, because the race on the speedway loads this
        // template only if the car is the chosen one.
        add("template", "content", std::string("resources/PlayerCars/") + car + ".json",
            Use::Template, "", "speedway", false, car);
    }
    for (const char* t : {"Opponents/Opponent1", "Markers/RacerName", "Markers/PlayerPointer",
                          "Markers/OpponentPointer", "UI/RaceScreen"}) {
        add("template", "content", std::string("resources/") + t + ".json", Use::Template, "",
            "speedway");
    }
    for (const char* t : {"Cars/Player", "Cars/Opponent1"}) {
        add("template", "race_control", std::string("resources/") + t + ".json", Use::Template, "",
            "RaceFixture");
    }
    // Track sources, built and raced; the shared race services with a championship track.
    for (const std::string& f : FilesIn(RootDir("content") / "tracks", ".track.json")) {
        // ".track.json" has 11 characters, so "speedway.track.json" gives the host "speedway", the
        // scene that the build writes and the race then loads.
        add("track", "content", "tracks/" + f, Use::Track, "", f.substr(0, f.size() - 11));
    }
    // Here the shared services are the changed file; the track source built with them stays the
    // original one.
    add("track", "content", "tracks/race_services.json", Use::Track, "", "solenne_bowl");
    // Input scripts: the committed one, and this harness's seeds, named <root>-<scene>.json.
    add("input", "scripts", "Drive.json", Use::Input, "drivers", "PlayerControls");
    for (const std::string& f : FilesIn(RootDir("seeds"), ".json")) {
        const size_t dash = f.find('-');
        if (dash == std::string::npos) continue;
        // The 6 stands for the dash and the five characters of ".json". In "menu-Menu.json" the
        // dash is at 4 and the length is 14, so the root is "menu" and the scene has 14 - 4 - 6 =
        // 4 characters, "Menu".
        add("input", "seeds", f, Use::Input, f.substr(0, dash),
            f.substr(dash + 1, f.size() - dash - 6));
    }
    // Replays: a short recorded race, played on the track it names.
    add("replay", "seeds", "app-speedway.pdkreplay", Use::Replay, "content", "speedway", true);
    // Resource files, where the game reads them.
    for (const std::string& f : FilesIn(RootDir("content") / "resources/Audio", ".json")) {
        // No host is named for these: Execute() loads the clip directly, without an engine.
        add("resource", "content", "resources/Audio/" + f, Use::Clip);
    }
    for (const char* f : {"Beep", "Click", "Tune"}) {
        add("resource", "audio", std::string("resources/Audio/") + f + ".json", Use::Clip);
    }
    for (const char* f : {"GhostMaterial", "CarTeam1Body"}) {
        add("resource", "content", std::string("resources/Material/") + f + ".json", Use::Material);
    }
    add("resource", "menu", "resources/Pics/A.png", Use::Texture, "", "", true);
    // Links are tried by calling the menu's methods, so the host has to be a scene with a
    // MenuScript in it.
    add("resource", "content", "resources/Settings/Links.json", Use::Links, "", "Menu");
    add("resource", "menu", "resources/Settings/Links.json", Use::Links, "", "Menu");
    add("resource", "content", "scenes/build.json", Use::BuildList);
    add("resource", "app", "scenes/build.json", Use::BuildList);
    add("resource", "content", "resources/RacerNames.txt", Use::HostRead, "", "speedway");
    add("resource", "race_control", "resources/RacerNames.txt", Use::HostRead, "", "RaceFixture");
    add("resource", "race_control", "layers.json", Use::HostRead, "", "RaceFixture");
    add("resource", "content", "layers.json", Use::HostRead, "", "Menu");
    // A built track's measurements, which the menu's track list reads at its start.
    add("resource", "content", "resources/Tracks/solenne_bowl/Info.json", Use::HostRead, "",
        "Menu");
    for (const char* f : {"Markings.mesh", "Barriers.mesh", "Terrain.terrain"}) {
        add("resource", "content", std::string("resources/Tracks/speedway/") + f, Use::Physics, "",
            "", true);
    }
    // The cars' glTF models: the shared wheels, a player's car and an opponent's.
    for (const char* f : {"Wheels", "Sprint", "Opponent1"}) {
        add("gltf", "content", std::string("resources/Cars/") + f + ".glb", Use::Model, "", "",
            true);
    }
}

FuzzTargets::~FuzzTargets() {
    // The cache goes first, so it keeps nothing from folders that are about to be deleted.
    Resources::ClearCache();
    mirrors_.clear();
}

// Hands out a copy, and an empty list for an unknown kind.
std::vector<FuzzSlot> FuzzTargets::Slots(const std::string& kind) const {
    auto it = slots_.find(kind);
    return it == slots_.end() ? std::vector<FuzzSlot>{} : it->second;
}

std::string FuzzTargets::SeedBytes(const FuzzSlot& slot) const {
    // Reads the original and not a mirror, so a seed is never a case's version. A file that cannot
    // be opened gives an empty string.
    std::ifstream in(RootDir(slot.root) / slot.path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The result points into slots_, so it holds only while the lists there stay unchanged. Only kind,
// root and path are compared; the form and the bytes may be anything.
const FuzzSlot* FuzzTargets::Find(const FuzzCase& c) const {
    auto it = slots_.find(c.kind);
    if (it == slots_.end()) return nullptr;
    for (const FuzzSlot& s : it->second) {
        if (s.root == c.root && s.path == c.path) return &s;
    }
    return nullptr;
}

// Input with a valid header for a known slot of this kind is used as it stands, and only this way
// yields a folder or a missing file. Any other input is made to fit: its first line chooses the
// slot and the rest becomes the file.
FuzzCase FuzzTargets::CaseOf(const std::string& kind, const std::string& input) const {
    std::optional<FuzzCase> c = FuzzCase::Parse(input);
    if (c && c->kind == kind && Find(*c)) return *c;
    const std::vector<FuzzSlot> slots = Slots(kind);
    // The empty root and path match no slot, so Run() turns this case down with an error.
    if (slots.empty()) return FuzzCase{kind, "", "", FileForm::File, input};
    const size_t eol = input.find('\n');
    // Without a newline the whole input is hashed and also used as the file. With one, changes
    // after the first line stay on the same slot, so a fuzzer can keep working on one file.
    const FuzzSlot& s = slots[Hash(input.substr(0, eol)) % slots.size()];
    return FuzzCase{kind, s.root, s.path, FileForm::File,
                    eol == std::string::npos ? input : input.substr(eol + 1)};
}

// A mirror is made on first use and kept, which spares linking the whole tree for each case;
// Restore() is what makes it fit for the next one. The reference is to the object behind the
// pointer, so it survives the adding of further mirrors.
ContentMirror& FuzzTargets::Mirror(const std::string& root) {
    auto it = mirrors_.find(root);
    if (it == mirrors_.end()) {
        it = mirrors_.emplace(root, std::make_unique<ContentMirror>(RootDir(root), scratch_ / root))
                 .first;
    }
    return *it->second;
}

bool FuzzTargets::Run(const FuzzCase& c, std::string& error) {
    const FuzzSlot* slot = Find(c);
    // False is returned only for a case that names no known slot. Whether the game took the
    // content is kept apart, in accepted_.
    if (!slot) {
        error = "no fuzz slot " + c.kind + " " + c.root + " " + c.path;
        return false;
    }
    // Both names mean the same mirror when the slot's roots are equal. They differ for an input
    // script, for instance, whose file lies in "seeds" while its scene comes from another folder.
    ContentMirror& file = Mirror(slot->root);
    ContentMirror& host = Mirror(slot->hostRoot);
    switch (c.form) {
        case FileForm::File:
            file.Replace(c.path, c.bytes);
            break;
        case FileForm::Folder:
            file.ReplaceWithFolder(c.path);
            break;
        case FileForm::Missing:
            file.Remove(c.path);
            break;
    }
    // Loaded resources are kept by path: a case that changes one, or another folder, starts
    // from an empty cache, and the next case does not see its version.
    const bool changesResources = slot->use != Use::Scene && slot->use != Use::Input &&
                                  slot->use != Use::Links && slot->use != Use::BuildList;
    // Take a material case followed by two scene cases on the same host: the first clears because
    // it changes a resource, the second because the flag was left set, and the third keeps the
    // cache and saves the loading.
    if (dirtyCache_ || changesResources || slot->hostRoot != lastHostRoot_) Resources::ClearCache();
    lastHostRoot_ = slot->hostRoot;
    dirtyCache_ = changesResources;

    // From here on, what an earlier case left behind is put back to a known state. The wipe must
    // come before SetRacePreferences(), which would otherwise lose its values.
    PlayerPrefs::DeleteAll();
    Input::Reset();
    Time::SetTimeScale(1);
    RaceManager::playerAutopilot = true;
    Application::SetHeadless(true);
    Application::SetUrlOpener([](const std::string&) { return true; });  // nothing is started
    SetRacePreferences(*slot, c);
    accepted_ = Execute(*slot, c, file, host);
    // Also drops what the run itself stored, such as the entries of a replay's profile.
    PlayerPrefs::DeleteAll();
    file.Restore();
    // When both names mean one mirror, this second call finds no touched paths and does nothing.
    host.Restore();
    return true;
}

bool FuzzTargets::Execute(const FuzzSlot& slot, const FuzzCase& c, ContentMirror& file,
                          ContentMirror& host) {
    const fs::path root = host.root();
    Resources::SetContentRoot(root.string());  // for the resources read without an engine
    switch (slot.use) {
        case Use::Scene:
        case Use::Template:
        case Use::HostRead:
            return RunHost(slot, root);
        case Use::Input: {
            std::string error;
            // The script is read from the mirror that holds the changed file, while the scene
            // comes from the host's. If it does not load, no engine is started.
            auto script = ScriptedInputSource::Load((file.root() / c.path).string(), error);
            return script && RunHost(slot, root, std::move(script));
        }
        case Use::Track: {
            // The services and the source as the build reads them; the track's outputs are
            // written into the mirror (its links to the built track taken away first).
            nlohmann::ordered_json services = nlohmann::ordered_json::array();
            std::string error;
            // The services are an input of the build below, so a file that cannot be read ends the
            // case here.
            if (!trackbuilder::RaceServices::Read((root / "tracks/race_services.json").string(),
                                                  services, error)) {
                return false;
            }
            // Writing to a path that is still a link would write through it into the original
            // content. Detach() also notes both paths, so Restore() removes what the build wrote
            // and brings the links back.
            host.Detach("scenes/" + slot.host + ".json");
            host.Detach("resources/Tracks/" + slot.host);
            std::vector<std::string> errors;
            std::string summary;
            const std::string source = (root / "tracks" / (slot.host + ".track.json")).string();
            // The race runs only after a successful build, and so on the scene this case has just
            // produced.
            return trackbuilder::TrackBuilder::Build(source, root.string(), services,
                                                     (root / "resources").string(), errors,
                                                     summary) &&
                   RunHost(slot, root);
        }
        case Use::Clip:
            return Resources::Load<AudioClip>(AfterResources(slot.path)) != nullptr;
        case Use::Material:
            return Resources::Load<Material>(AfterResources(slot.path)) != nullptr;
        case Use::Texture: {
            auto t = Resources::Load<Texture2D>(AfterResources(slot.path));
            // Reading a pixel makes the case cover access to the picture's data as well as its
            // loading.
            if (t) t->GetPixel(0, 0);
            return t != nullptr;
        }
        case Use::Links: {
            Host h = StartEngine(root);
            if (!h.engine->LoadSceneNow(slot.host)) return false;
            // A few frames let the scene start up before the menu's methods are called from
            // outside; one more frame follows the calls.
            h.engine->RunFrames(3);
            for (MenuScript* menu : h.engine->scene()->FindObjectsOfType<MenuScript>()) {
                menu->ToFacebook();
                menu->ToTwitter();
                menu->ToMoregames();
            }
            h.engine->RunFrames(1);
            return true;
        }
        case Use::BuildList: {
            Host h = StartEngine(root);
            // The changed list itself decides which scene is loaded, and a list without a first
            // entry is refused.
            const std::string* first = h.engine->buildList().NameAt(0);
            if (!first || !h.engine->LoadSceneNow(*first)) return false;
            h.engine->RunFrames(3);
            return true;
        }
        case Use::Physics:
            return RunPhysicsProbe(slot, root);
        case Use::Replay:
            // The replay is taken from the case's bytes and not from the mirror; the root only
            // supplies the content it is played on.
            return RunReplay(c.bytes, root);
        case Use::Model: {
            // The resource path, without "resources/" and the ".glb".
            auto model = Resources::Load<paddock::Model>(AfterResources(slot.path));
            if (!model) return false;
            // Every node made into objects, as a template would, and its bounds walked.
            Scene scene("Fuzz", 0);
            // The objects go into a scene made on the spot, so a model needs neither an engine nor
            // frames to be tried.
            model->BuildRootsInto(scene.CreateGameObject("Model"));
            model->WorldBounds();
            return true;
        }
    }
    // Each use above returns for itself, so this is reached only by a value that the switch does
    // not name.
    return false;
}

}  // namespace paddock::fuzz
