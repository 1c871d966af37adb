#pragma once
// One key of the player's profile: the name exactly as it is stored, the one type it is always
// written and read with, and what a reader gets when it is absent.
#include <cstdint>
#include <string>

namespace paddock {

enum class ProfileType { Int, Flag, Float, String };

struct ProfileKey {
    const char* name;
    ProfileType type;
    /// Some readers ask HasKey first and fall back to the values below themselves.
    bool presenceTested = false;
    int32_t intDefault = 0;
    float floatDefault = 0.0f;
    const char* stringDefault = "";

    // The PlayerPrefs calls take the key as a string.
    operator std::string() const { return name; }
};

}  // namespace paddock
