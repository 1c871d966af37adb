#include "career/Difficulty.h"

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

Difficulty::Level Difficulty::Stored() {
    const int v = PlayerPrefs::GetInt(ProfileKeys::Difficulty, ProfileKeys::Difficulty.intDefault);
    if (v < static_cast<int>(Level::Easy) || v > static_cast<int>(Level::Hard)) {
        return Level::Medium;
    }
    return static_cast<Level>(v);
}

void Difficulty::Store(Level level) {
    PlayerPrefs::SetInt(ProfileKeys::Difficulty, static_cast<int>(level));
}

const char* Difficulty::Name(Level level) {
    switch (level) {
        case Level::Easy:
            return "EASY";
        case Level::Hard:
            return "HARD";
        case Level::Medium:
            break;
    }
    return "MEDIUM";
}

Difficulty::Pace Difficulty::PaceOf(Level level) {
    // Medium is the field as the templates are tuned. Easy gives a new player a field a few
    // per cent slower that brakes earlier for bends; hard one that carries more speed.
    switch (level) {
        case Level::Easy:
            return {0.94f, 0.85f};
        case Level::Hard:
            return {1.04f, 1.12f};
        case Level::Medium:
            break;
    }
    return {1.0f, 1.0f};
}

}  // namespace paddock
