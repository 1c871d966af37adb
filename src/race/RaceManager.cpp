/*
 * Runs one race from set-up to finish: settles the racer and lap counts, measures the route, fills
 * the grid, counts down, then handles pausing, knock-outs, respawns, the ghost car and the end.
 * Awake publishes the instance and takes the stored choices before Start builds the race. The
 * build goes rules, route, cars, since the grid depends on the counts and the cars' progress
 * trackers divide by the route length. Set-up rewrites its own fields, such as the racer count,
 * the start rank and the opponent list. The race screen, sound and ranking are reached through
 * their instances, each tested first because a scene may lack them.
 */
#include "race/RaceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "career/Difficulty.h"
#include "career/Standings.h"
#include "hud/RaceUI.h"
#include "hud/SoundManager.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/LayerMask.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "race/DataLoader.h"
#include "race/GhostVehicle.h"
#include "race/ProgressTracker.h"
#include "race/RaceTypeTable.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/TimeTrialConfig.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"
#include "vehicle/RaceContext.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(RaceManager)

void RaceManager::Reflect(TypeBuilder<RaceManager>& t) {
    // The string is the key a field is looked up by, separate from the C++ member name. A member
    // can be renamed freely, but its string has to stay the same for data stored under it to be
    // found.
    t.Field("_raceType", &RaceManager::_raceType)
        .Field("_playerSpawnPosition", &RaceManager::_playerSpawnPosition)
        .Field("_aiSpawnType", &RaceManager::_aiSpawnType)
        .Field("totalLaps", &RaceManager::totalLaps)
        .Field("totalRacers", &RaceManager::totalRacers)
        .Field("playerStartRank", &RaceManager::playerStartRank)
        .Field("countdownFrom", &RaceManager::countdownFrom)
        .Field("countdownDelay", &RaceManager::countdownDelay)
        .Field("initialCheckpointTime", &RaceManager::initialCheckpointTime)
        .Field("allowDuplicateRacers", &RaceManager::allowDuplicateRacers)
        .Field("loadRacePreferences", &RaceManager::loadRacePreferences)
        .Field("continueAfterFinish", &RaceManager::continueAfterFinish)
        .Field("showRacerNames", &RaceManager::showRacerNames)
        .Field("showRacerPointers", &RaceManager::showRacerPointers)
        .Field("showRaceInfoMessages", &RaceManager::showRaceInfoMessages)
        .Field("forceWrongwayRespawn", &RaceManager::forceWrongwayRespawn)
        .Field("enableGhostVehicle", &RaceManager::enableGhostVehicle)
        .Field("playerName", &RaceManager::playerName)
        .Field("pathContainer", &RaceManager::pathContainer)
        .Field("spawnpointContainer", &RaceManager::spawnpointContainer)
        .Field("checkpointContainer", &RaceManager::checkpointContainer)
        .Field("startPoint", &RaceManager::startPoint)
        .Field("playerCar", &RaceManager::playerCar)
        .Field("opponentCars", &RaceManager::opponentCars)
        .Field("playerPointer", &RaceManager::playerPointer)
        .Field("opponentPointer", &RaceManager::opponentPointer)
        .Field("racerName", &RaceManager::racerName)
        .Field("raceDistance", &RaceManager::raceDistance)
        .Field("raceStarted", &RaceManager::raceStarted)
        .Field("raceCompleted", &RaceManager::raceCompleted)
        .Field("racePaused", &RaceManager::racePaused)
        .Field("raceKO", &RaceManager::raceKO);
}

// ---------------------------------------------------------------------------------------------
// Racer markers, by registered type name.

Component* RaceManager::FindComponent(const GameObject* go, const std::string& typeName) {
    // The type name must match exactly, so a component of a derived type is not found under its
    // base's name. Components already marked for destruction are passed over. The pointer returned
    // still belongs to the object.
    if (!go) return nullptr;
    for (const auto& c : go->components()) {
        if (!c->destroyPending() && c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

// Sets a reference field known only by its name, going through the same load function that reads
// stored data, so the component's class need not be included here. False when the component,
// target, type or field is missing, or when loading reports an error.
bool RaceManager::SetReferenceField(Component* c, const std::string& field, GameObject* target) {
    if (!c || !target) return false;
    const TypeInfo* info = TypeRegistry::Get().Of(*c);
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) return false;
    LoadContext ctx;
    // The resolver ignores the path it is given and hands back `target` itself, so the reference
    // is right even when two objects share the same path.
    ctx.resolvePath = [target](const std::string&) { return target; };
    f->load(c, nlohmann::json(target->path()), ctx);
    return ctx.errors.empty();
}

// ---------------------------------------------------------------------------------------------
// Set-up.

void RaceManager::Awake() {
    // Set before the early return below, because a car's ProgressTracker gives up in its Awake
    // when it finds no instance, and would then have neither target nor circuit.
    instance = this;
    RaceContext::SetRaceManager(this);
    if (!loadRacePreferences) return;
    Scene* scene = gameObject()->scene();
    // The loader writes straight into this component's fields. That has to happen in Awake, as
    // Start derives the laps and the grid from them; without a loader the values of the scene
    // stand.
    if (DataLoader* loader = scene ? scene->FindObjectOfType<DataLoader>() : nullptr) {
        loader->LoadRacePreferences(*this);
    }
}

void RaceManager::Start() {
    focusLossesSeen_ = Application::focusLosses();  // a loss in the menu is not this race's
    InitializeRace();
}

// Bends the counts to the rules of the race type before anything is built from them. A knockout
// race needs somebody to drop out, so a count of 1 is raised to 2 and gives 1 lap, while 6 racers
// give 5 laps.
void RaceManager::InitializeRace() {
    const RaceTypeTable::Entry& rules = RaceTypeTable::Of(_raceType);
    if (rules.playerAlone) totalRacers = 1;
    if (rules.laps == RaceTypeTable::Laps::One) totalLaps = 1;
    if (rules.laps == RaceTypeTable::Laps::OnePerKnockout) {
        if (totalRacers <= 1) totalRacers = 2;
        // One racer drops out per lap; fixed before the grid trims the racer count.
        totalLaps = totalRacers - 1;
    }
    // Taken before the cars are spawned, so they do not count towards the bounds.
    if (Scene* scene = gameObject()->scene()) worldBounds = WorldBounds::Of(*scene);
    ConfigureNodes();
    SpawnRacers();
}

// Turns each route node towards the next and adds up the distances between them. Without a
// container or active nodes `raceDistance` keeps its value; while that is 0, ProgressTracker
// reports a completion of 0 instead of dividing by it.
void RaceManager::ConfigureNodes() {
    if (!pathContainer) return;
    std::vector<Transform*> nodes = Scene::ActiveDescendants(pathContainer->transform());
    if (nodes.empty()) return;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        nodes[i]->LookAt(nodes[i + 1]->position());
        raceDistance += Vector3::Distance(nodes[i]->position(), nodes[i + 1]->position());
    }
    // A respawned car takes its node's rotation, so the last node faces the first.
    nodes.back()->LookAt(nodes.front()->position());
}

// Caps `val` at `otherVal` and turns 0 into 1: (8, 6) gives 6 and (0, 6) gives 1. The cap is
// tested first, so (3, 0) gives 0, and a caller cannot count on a result of at least 1.
int RaceManager::SetValue(int val, int otherVal) {
    if (val > otherVal) return otherVal;
    if (val == 0) return 1;
    return val;
}

namespace {
// An opponent as the chosen difficulty has it: its straight-line speed and the torque to reach
// it, and its speed at full caution in bends.
void ScaleToDifficulty(GameObject& opponent, Difficulty::Pace pace) {
    // The scaling multiplies what is already there, so it must be applied once to each new car and
    // not to the template, where it would build up from one spawn to the next.
    if (auto* car = opponent.GetComponent<Car_Controller>()) {
        car->topSpeed *= pace.speed;
        car->topSpeedStart *= pace.speed;
        car->engineTorque *= pace.speed;
    }
    if (auto* driver = opponent.GetComponent<OpponentControl>()) {
        // 1 is the upper limit, meaning no slowing for bends at all: 0.8 scaled by 1.5 would be
        // 1.2 and is held at 1.
        driver->cautionSpeed = std::min(driver->cautionSpeed * pace.caution, 1.0f);
    }
}
}  // namespace

// Fills the grid slot by slot, with the player in the slot of the start rank and opponents in the
// others. Without a player car nothing is spawned and no countdown begins.
void RaceManager::SpawnRacers() {
    if (!playerCar) {
        Debug::LogError("Please add a player car!");
        return;
    }
    spawnpoints.clear();
    if (spawnpointContainer) {
        for (Transform* t : Scene::ActiveDescendants(spawnpointContainer->transform())) {
            spawnpoints.emplace_back(t->gameObject());
        }
    }
    const int slots = static_cast<int>(spawnpoints.size());
    // The order matters, as the start rank is capped by the racer count already capped by the
    // slots: 8 racers with start rank 7 on 6 slots become 6 racers with rank 6.
    totalRacers = SetValue(totalRacers, slots);
    playerStartRank = SetValue(playerStartRank, totalRacers);
    if (_playerSpawnPosition == PlayerSpawnPosition::Randomized) {
        // The last slot is never drawn; with a single racer the result is 1.
        playerStartRank = Random::Range(1, totalRacers);
    }
    // Too few templates to give each opponent its own: 5 racers need 4, and with 3 the list would
    // run dry before the grid is full. Drawing at random with repeats leaves the list whole.
    if (static_cast<int>(opponentCars.size()) < totalRacers - 1) {
        _aiSpawnType = AISpawnType::Randomized;
        allowDuplicateRacers = true;
    }
    // Ranks count from 1 and slots from 0. A rank outside the grid leaves this null, and then no
    // slot receives the player's car.
    GameObject* playerSlot = (playerStartRank >= 1 && playerStartRank <= slots)
                                 ? spawnpoints[playerStartRank - 1].get()
                                 : nullptr;

    for (int i = 0; i < totalRacers && i < slots; ++i) {
        GameObject* slot = spawnpoints[i].get();
        if (!slot) continue;
        const Vector3 pos = slot->transform()->position();
        const Quaternion rot = slot->transform()->rotation();
        // With no templates left the slot stays empty; the branch below takes only the player's
        // own slot.
        if (slot != playerSlot && !opponentCars.empty()) {
            GameObject* opponent = nullptr;
            if (_aiSpawnType == AISpawnType::Order) {
                opponent = Object::Instantiate(opponentCars.front().get(), pos, rot);
                // The template is used up, so the next slot gets the following one. This shortens
                // the component's own list, not a copy.
                opponentCars.erase(opponentCars.begin());
            } else {
                // The upper bound is exclusive, so the pick is a valid index; the list is known
                // not to be empty here.
                const int pick = Random::Range(0, static_cast<int>(opponentCars.size()));
                opponent = Object::Instantiate(opponentCars[pick].get(), pos, rot);
                if (!allowDuplicateRacers) opponentCars.erase(opponentCars.begin() + pick);
            }
            if (opponent) ScaleToDifficulty(*opponent, Difficulty::PaceOf(Difficulty::Stored()));
        } else if (slot == playerSlot && playerCar) {
            GameObject* car = nullptr;
            // With a rolling start the player begins at the start point and the grid slot stays
            // free. If no start point is set, the slot is used after all.
            if (RaceTypeTable::Of(_raceType).rollingStart && startPoint) {
                car = Object::Instantiate(playerCar.get(), startPoint->transform()->position(),
                                          startPoint->transform()->rotation());
            } else {
                car = Object::Instantiate(playerCar.get(), pos, rot);
            }
            if (car) car->AddComponent<TimeTrialConfig>();
        }
    }

    // Comes after the loop so that the ranking counts the finished field. The names below likewise
    // need the cars to exist, since they are found by searching the scene.
    if (RankManager::instance) RankManager::instance->RefreshRacerCount();
    StartCoroutine(Countdown(countdownDelay));
    SetRacerPreferences();
}

// Reads the number from a tag: "opponent12" gives 1 * 10 + 2 = 12. Anything else gives 0, which
// callers take as no number; "opponent07", "opponent" and "opponent3b" all do. Nine digits at most
// keep the result within an int.
int RaceManager::OpponentNumber(const std::string& tag) {
    static const std::string kOpponent = "opponent";
    // "opponent" and a number in decimal without leading zeros, as the templates are tagged.
    if (tag.size() <= kOpponent.size() || tag.size() > kOpponent.size() + 9 ||
        tag.compare(0, kOpponent.size(), kOpponent) != 0 || tag[kOpponent.size()] == '0') {
        return 0;
    }
    int n = 0;
    for (size_t i = kOpponent.size(); i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        n = n * 10 + (tag[i] - '0');
    }
    return n;
}

void RaceManager::SetRacerPreferences() {
    if (opponentNamesList.empty()) LoadRacerNames();
    // A name in the profile replaces the one set in the scene; without one the scene's name stays.
    if (PlayerPrefs::HasKey(ProfileKeys::PlayerName))
        playerName = PlayerPrefs::GetString(ProfileKeys::PlayerName);

    Scene* scene = Scene::active();
    if (!scene) return;
    std::vector<Statistics*> racers = scene->FindObjectsOfType<Statistics>();
    // Makes a marker from its template and points its "target" field at the racer. The marker's
    // type is given by name; if the template has no such component, the marker is still created
    // but follows nobody.
    auto makeMarker = [](const Ref<GameObject>& tpl, const std::string& type, GameObject* racer) {
        GameObject* marker = Object::Instantiate(tpl.get());
        if (marker) SetReferenceField(FindComponent(marker, type), "target", racer);
    };
    for (Statistics* stats : racers) {
        GameObject* racer = stats->gameObject();
        if (racer->CompareTag("Player")) {
            racer->name = playerName;
            if (showRacerPointers && playerPointer)
                makeMarker(playerPointer, "RacerPointer", racer);
        }
        // Named by the number in its tag, as the standings credit it, whatever the size of
        // the field: a small field draws its cars from all seventeen.
        if (const int j = OpponentNumber(racer->tag); j > 0) {
            Standings* standings = Standings::instance.get();
            // Tag numbers count from 1 and the list from 0, so "opponent1" takes RacerNames[0]. A
            // number past the end of the list leaves the car with its name and logs a warning.
            if (standings && j - 1 < static_cast<int>(standings->RacerNames.size())) {
                racer->name = standings->RacerNames[j - 1];
            } else {
                Debug::LogWarning("No standings name for racer " + std::to_string(j) +
                                  "; it keeps the name " + racer->name);
            }
        }
        if (showRacerNames && racerName) makeMarker(racerName, "RacerName", racer);
        if (showRacerPointers && opponentPointer)
            makeMarker(opponentPointer, "RacerPointer", racer);
    }
}

// Splits the text into one name per line, accepting "\n", "\r" and "\r\n". Blank lines are kept as
// empty names so that positions match line numbers: "A\r\n\r\nB" gives "A", "" and "B". A line
// break at the very end adds no further entry.
void RaceManager::LoadRacerNames() {
    opponentNames = Resources::LoadText("RacerNames");
    if (!opponentNames) {
        Debug::Log(
            "Names not found! Please add a .txt file named 'RacerNames' with a list of names to "
            "/Resources folder.");
        return;
    }
    const std::string& text = *opponentNames;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++lineNumber;
        // Only places the list does not have yet are filled, so an entry already there wins over
        // the line of the same number.
        if (opponentNamesList.size() < lineNumber) opponentNamesList.push_back(line);
        if (end == std::string::npos) break;
        // "\r\n" is one line break.
        start = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? end + 2
                                                                                      : end + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Start, pause, finish.

Routine RaceManager::Countdown(float delay) {
    // The rolling start gives the start signal instead.
    if (RaceTypeTable::Of(_raceType).rollingStart) co_return;
    co_await WaitSeconds{delay};
    // One above the first number shown, because the loop lowers the count before displaying it.
    // From 3 the count starts at 4 and shows 3, 2 and 1; reaching 0 shows nothing, and the next
    // frame gives the start signal.
    currentCountdownTime = countdownFrom + 1;
    startCountdown = true;
    auto setText = [](const std::string& s) {
        if (RaceUI::instance && RaceUI::instance->countdown) RaceUI::instance->countdown->text = s;
    };
    auto play = [](const char* name) {
        if (SoundManager::instance) SoundManager::instance->PlaySound(name, true);
    };
    while (true) {
        countdownTimer -= Time::deltaTime();
        if (currentCountdownTime >= 1) {
            // A step is due when the timer has all but run out. It is set back to 1 rather than
            // increased by 1, so any overshoot of a long frame is dropped and each number gets its
            // full time.
            if (countdownTimer < 0.01f) {
                currentCountdownTime -= 1;
                countdownTimer = 1;
                if (currentCountdownTime >= 1) {
                    setText(std::to_string(currentCountdownTime));
                    play("countdown");
                }
            }
            // Only this branch waits for the next frame; the other one ends the coroutine, so the
            // loop cannot spin without yielding.
            co_await NextFrame{};
        } else {
            startCountdown = false;
            setText("READY TO GO GREEEN!");
            play("start");
            StartRace();
            co_await WaitSeconds{1};
            setText("");
            co_return;
        }
    }
}

// Gives control to the cars in the active scene at this moment; one created later is not covered.
// Countdown calls this at its end, but leaves early for a rolling start, where the call has to
// come from elsewhere.
void RaceManager::StartRace() {
    if (Scene* scene = Scene::active()) {
        for (Car_Controller* car : scene->FindObjectsOfType<Car_Controller>())
            car->controllable = true;
    }
    raceStarted = true;
}

void RaceManager::Update() {
    // The button is handled before the focus check: if both fall in one frame, the race is already
    // paused when the check runs and is not toggled back.
    if (!raceCompleted && Input::GetButtonDown("Pause")) PauseRace();
    PauseOnFocusLoss();
}

void RaceManager::PauseOnFocusLoss() {
    // A player who switches away finds the race waiting; coming back does not resume it, the
    // pause panel does.
    const int losses = Application::focusLosses();
    if (losses == focusLossesSeen_) return;
    // Noted before the tests below, so a loss during a pause or after the finish is used up and
    // cannot pause the race later. Several losses between two frames count as one.
    focusLossesSeen_ = losses;
    // A replay plays its recorded frames whatever the window does; its viewer pauses on its own.
    if (raceCompleted || racePaused || Application::isHeadless() || Input::replaying()) return;
    Debug::Log("The window lost the focus: the race is paused");
    // PauseRace is a toggle, so without the `racePaused` test above, losing the focus during a
    // pause would resume the race.
    PauseRace();
}

// Switches between paused and running. The flag changes before the panels are told, so they see
// the new state.
void RaceManager::PauseRace() {
    racePaused = !racePaused;
    if (RaceUI::instance) RaceUI::instance->HandlePanelActivation();
    if (racePaused) {
        Time::SetTimeScale(0);
        AudioListener::SetVolume(0);
    } else {
        Time::SetTimeScale(1);
        if (SoundManager::instance) {
            // The sound manager sets the volume again after the silence of the pause; full volume
            // is only the fallback for a scene without one.
            SoundManager::instance->SetVolume();
        } else {
            AudioListener::SetVolume(1);
        }
    }
}

void RaceManager::EndRace(int rank) {
    // Set before the screen is told, so the panels are chosen for a finished race. From here on
    // Update ignores the pause button and a lost focus no longer pauses.
    raceCompleted = true;
    RaceUI* ui = RaceUI::instance.get();
    if (ui) {
        ui->Finance();
        ui->HandlePanelActivation();
    }
    Debug::Log("You finished " + std::to_string(rank) + " in " + RaceTypeName(_raceType) + " race");
    if (ui) {
        // The track number is known only to the race screen, so without one there is no key to
        // record the track under.
        PlayerPrefs::SetInt(ProfileKeys::TrackPlayed(ui->TrackNumber), 1);
    } else {
        Debug::LogError("No race screen in this scene: the played track is not recorded");
    }
}

std::string RaceManager::RaceTypeName(RaceType type) {
    // A type missing from the table is given as its number, so the caller always has some text to
    // print.
    const RaceTypeTable::Entry* entry = RaceTypeTable::Find(type);
    return entry ? entry->name : std::to_string(static_cast<int>(type));
}

// Convenience form that returns a new string; a caller that formats every frame can pass its own
// string to the other overload and reuse its storage.
std::string RaceManager::FormatTime(float time) {
    std::string out;
    FormatTime(time, out);
    return out;
}

void RaceManager::FormatTime(float time, std::string& out) {
    // Integer conversions saturate instead of overflowing for absurd clocks.
    auto toInt = [](double v) {
        // Only NaN is unequal to itself. It reads as 0, because converting it to int is undefined.
        if (!(v == v)) return 0;
        if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
            return std::numeric_limits<int>::max();
        }
        return static_cast<int>(v);
    };
    // A clock that ran past zero (a checkpoint racer's, at its knock-out) reads zero, so every
    // part below is zero or more.
    if (time < 0) time = 0;
    // Minutes, seconds and hundredths, all cut off rather than rounded: 754.25 s gives 12 minutes,
    // 754 % 60 = 34 and 75425 % 100 = 25, so "12:34:25".
    int minutes, seconds, hundredths;
    // Below a million seconds even the time in hundredths stays under 100,000,000 and fits an int.
    // NaN fails both comparisons and goes to the checked conversions in the other branch.
    if (time >= 0 && time < 1e6f) {
        // The clocks of a race: for a number this size the conversion truncates as floor
        // and trunc do, and nothing saturates.
        minutes = static_cast<int>(time / 60.0f);
        seconds = static_cast<int>(time) % 60;
        hundredths = static_cast<int>(time * 100.0f) % 100;
        // From 100 minutes on the text is longer than eight characters and is built below: 6000 s
        // reads "100:00:00".
        if (minutes < 100) {
            // Every racer's two clocks are formatted every frame: two digits each, written
            // over the string in place.
            const char text[8] = {static_cast<char>('0' + minutes / 10),
                                  static_cast<char>('0' + minutes % 10),
                                  ':',
                                  static_cast<char>('0' + seconds / 10),
                                  static_cast<char>('0' + seconds % 10),
                                  ':',
                                  static_cast<char>('0' + hundredths / 10),
                                  static_cast<char>('0' + hundredths % 10)};
            if (out.size() != sizeof text) out.resize(sizeof text);
            std::memcpy(out.data(), text, sizeof text);
            return;
        }
    } else {
        minutes = toInt(std::floor(time / 60.0f));
        seconds = toInt(std::trunc(time)) % 60;
        hundredths = toInt(std::trunc(time * 100.0f)) % 100;
    }
    // Two digits are written directly into one buffer, anything else goes through printf.
    char text[80];
    size_t n = 0;
    auto two = [&text, &n](int v) {
        if (v >= 0 && v < 100) {
            text[n++] = static_cast<char>('0' + v / 10);
            text[n++] = static_cast<char>('0' + v % 10);
            return;
        }
        // Pads to two digits but does not cut longer numbers. An int needs at most 11 characters,
        // so three parts and two colons fit easily into the 80.
        n += static_cast<size_t>(std::snprintf(text + n, 24, "%02d", v));
    };
    two(minutes);
    text[n++] = ':';
    two(seconds);
    text[n++] = ':';
    two(hundredths);
    out.assign(text, n);
}

// ---------------------------------------------------------------------------------------------
// Race events.

void RaceManager::KnockoutRacer(GameObject* racer) {
    // Takes a racer out of the ranking fight but leaves its car on the track. The message is built
    // before "(K.O)" is added to the name, so it shows the plain name.
    if (!racer) return;
    Statistics* stats = racer->GetComponent<Statistics>();
    if (stats) stats->knockedOut = true;
    if (racer->CompareTag("Player")) {
        // Raised before the panels are told, so they can tell a knock-out from a running race.
        // Statistics then switches the player's car to its AI mode.
        raceKO = true;
        if (stats) stats->AIMode();
        if (RaceUI::instance) RaceUI::instance->HandlePanelActivation();
    }
    if (showRaceInfoMessages && RaceUI::instance) {
        RaceUI::instance->StartCoroutine(
            RaceUI::instance->RaceInfo(racer->name + " has been knocked out", 2));
    }
    if (RankManager::instance) RankManager::instance->RefreshRacerCount();
    ChangeLayer(racer, "IgnoreCollision");
    racer->name += "(K.O)";
    if (auto* car = racer->GetComponent<Car_Controller>()) car->topSpeed = 25;
    // No longer slows for corners, so it trundles through the field.
    if (auto* ai = racer->GetComponent<OpponentControl>()) ai->cautionSpeed = 1;
}

void RaceManager::RespawnRacer(GameObject* racer, GameObject* node, float ignoreCollisionTime) {
    // Returns at once; the car is moved by the coroutine, which also ends the time without
    // collisions.
    StartCoroutine(Respawn(racer, node, ignoreCollisionTime));
}

Routine RaceManager::Respawn(Ref<GameObject> racer, Ref<GameObject> node,
                             float ignoreCollisionTime) {
    // Both references are held by value, as the coroutine outlives the call that started it.
    if (!racer || !node) co_return;
    if (Rigidbody* body = racer->GetComponent<Rigidbody>()) {
        // Without this the car would carry its old speed and spin into the new place.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    // Two units above the node, so the car drops onto the road instead of starting inside it. The
    // rotation is the one ConfigureNodes gave the node, facing the next.
    racer->transform()->SetPosition(node->transform()->position() + Vector3(0, 2, 0));
    racer->transform()->SetRotation(node->transform()->rotation());
    ChangeLayer(racer.get(), "IgnoreCollision");
    co_await WaitSeconds{ignoreCollisionTime};
    // The racer may have been destroyed during the wait, so the reference is tested again.
    if (racer) ChangeLayer(racer.get(), "Default");
}

namespace {

// Components of the engine itself (bodies, colliders, drawing, sound); anything else on a car
// is game logic.
bool IsEngineComponent(const Component* c) {
    // The casts accept derived types too. An engine component not listed here would count as game
    // logic, and CreateGhostVehicle would switch it off.
    return dynamic_cast<const Collider*>(c) || dynamic_cast<const Rigidbody*>(c) ||
           dynamic_cast<const WheelCollider*>(c) || dynamic_cast<const Renderer*>(c) ||
           dynamic_cast<const MeshFilter*>(c) || dynamic_cast<const AudioSource*>(c) ||
           dynamic_cast<const AudioListener*>(c) || dynamic_cast<const Camera*>(c);
}

// Lists the object first and then its descendants, each parent before its children.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectTree(child->gameObject(), out);
}

}  // namespace

void RaceManager::CreateGhostVehicle(GameObject* racer) {
    if (!racer) return;
    // There is one ghost at a time: the previous one goes before the new one is made.
    if (GameObject* old = activeGhostCar.get()) Object::Destroy(old);
    GameObject* ghost = Object::Instantiate(racer, Vector3::zero(), Quaternion::identity());
    if (!ghost) return;
    ghost->name = "Ghost";
    // The copy carries the racer's tag; without this, lookups by "Player" would take the ghost for
    // the player.
    ghost->tag = "Untagged";
    if (auto* recorder = ghost->GetComponent<GhostVehicle>()) {
        // The copied recorder now plays the lap back instead of recording a new one.
        recorder->record = false;
        recorder->play = true;
    }
    activeGhostCar = ghost;
    ChangeLayer(ghost, "IgnoreCollision");
    ChangeMaterial(ghost, "GhostMaterial");
    if (Rigidbody* body = ghost->GetComponent<Rigidbody>()) {
        // The replay sets the ghost's motion, so gravity and forces must not act on its body.
        body->useGravity = false;
        body->isKinematic = true;
    }
    // The tree is listed before anything is destroyed, so removing objects in the loop does not
    // disturb the walk.
    std::vector<GameObject*> tree;
    CollectTree(ghost, tree);
    for (GameObject* go : tree) {
        for (const auto& c : go->components()) {
            if (c->destroyPending() || IsEngineComponent(c.get())) continue;
            // The recorder is attached at run time, after the car's own behaviours.
            if (!dynamic_cast<GhostVehicle*>(c.get())) c->SetEnabled(false);
            // Ends the scan at the first game component of the object, so at most one per object
            // is switched off here.
            break;
        }
        if (auto* wheel = go->GetComponent<WheelCollider>()) wheel->SetEnabled(false);
        if (auto* source = go->GetComponent<AudioSource>()) Object::Destroy(source);
        // A camera on the copy would draw over the player's view, so its whole object goes, not
        // just the component.
        if (go->GetComponent<Camera>()) Object::Destroy(go);
    }
    // A replay is no racer: its referee and route tracker would count laps (and make ghosts of
    // the ghost at the line) and enter the ranking.
    if (auto* stats = ghost->GetComponent<Statistics>()) stats->SetEnabled(false);
    if (auto* tracker = ghost->GetComponent<ProgressTracker>()) tracker->SetEnabled(false);
}

void RaceManager::ChangeLayer(GameObject* racer, const std::string& LayerName) {
    if (!racer) return;
    const int layer = LayerMask::NameToLayer(LayerName);
    if (layer < 0) {
        Debug::LogError("No physics layer named '" + LayerName + "'");
        return;
    }
    // Sets the layer on all descendants, inactive or not as the child list gives them; the object
    // passed in keeps its own layer. An unknown layer name changes nothing.
    for (Transform* child : racer->transform()->children()) {
        child->gameObject()->layer = layer;
        ChangeLayer(child->gameObject(), LayerName);
    }
}

void RaceManager::ChangeMaterial(GameObject* racer, const std::string& MaterialName) {
    if (!racer) return;
    std::shared_ptr<Material> material = Resources::Load<Material>("Material/" + MaterialName);
    std::vector<GameObject*> tree;
    CollectTree(racer, tree);
    for (GameObject* go : tree) {
        for (Renderer* r : go->GetComponents<Renderer>()) {
            if (r->materials.size() == 1) {
                r->materials[0] = material;
            } else {
                // Keeps the number of materials, so each part of the mesh is drawn with the new
                // one. All renderers share the one material object, and changing it later shows on
                // all of them.
                r->materials.assign(r->materials.size(), material);
            }
        }
    }
}

}  // namespace paddock
