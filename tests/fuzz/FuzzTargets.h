#pragma once
// What the game does with each kind of file a fuzz case replaces: the files (slots) of the
// committed content and test fixtures that seed the cases, and for each the way the game
// reads it, run for real: a scene loaded and run for some frames with physics, audio and
// input, a template inside the scene that spawns it, a track source through the track builder
// and then raced, an input script driving a scene, a resource loaded where the game loads it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ContentMirror.h"
#include "FuzzCase.h"

namespace paddock::fuzz {

enum class Use {
    Scene,      // the file is the host scene
    Template,   // a template the host scene spawns
    Track,      // a track source (or the race services), built and then raced
    Input,      // an input script driving the host scene
    Clip,       // an audio recipe
    Material,   // a material
    Texture,    // an image
    Links,      // the menu's outbound links; the host is the menu, whose link buttons are pressed
    BuildList,  // the scene list; the engine starts on it and opens its first scene
    HostRead,   // any other file the host scene reads (racer names, layers)
    Physics,    // a mesh or a terrain, under a falling box and a grid of rays
    Model,      // a glTF model, loaded and built into objects
    Replay,     // a replay, read as it is and with its checksum made right, then played
};

struct FuzzSlot {
    std::string kind;
    std::string root, path;  // the seed file
    Use use = Use::Scene;
    std::string hostRoot, host;  // the scene that reads it
    bool binary = false;
    std::string car;  // the player's car for the host race, when it matters
};

class FuzzTargets {
  public:
    /// Mirrors of the content folders are made under `scratch`.
    explicit FuzzTargets(std::filesystem::path scratch);
    ~FuzzTargets();

    static const std::vector<std::string>& Kinds();
    /// The seed slots of a kind, found in the committed content and fixtures.
    std::vector<FuzzSlot> Slots(const std::string& kind) const;
    /// The seed file's bytes.
    std::string SeedBytes(const FuzzSlot& slot) const;

    /// The case an input stands for: a saved case of `kind` as it is; anything else (bytes
    /// whose header a mutation broke) as the file of one of the kind's slots, picked by a hash
    /// of the first line.
    FuzzCase CaseOf(const std::string& kind, const std::string& input) const;
    /// Runs one case; false (with the reason) when it names no known slot.
    bool Run(const FuzzCase& c, std::string& error);
    /// Whether the game took the last case's file (the scene loaded, the track built, the
    /// resource loaded) rather than refusing it.
    bool lastAccepted() const { return accepted_; }

  private:
    const FuzzSlot* Find(const FuzzCase& c) const;
    ContentMirror& Mirror(const std::string& root);
    bool Execute(const FuzzSlot& slot, const FuzzCase& c, ContentMirror& file, ContentMirror& host);

    std::filesystem::path scratch_;
    std::map<std::string, std::vector<FuzzSlot>> slots_;
    std::map<std::string, std::unique_ptr<ContentMirror>> mirrors_;
    std::string lastHostRoot_;
    bool dirtyCache_ = true;
    bool accepted_ = false;
};

}  // namespace paddock::fuzz
