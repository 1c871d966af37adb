/*
 * Reads flags and adds to stored integers in the player preferences, and plays the button sound
 * only while a sound manager instance exists.
 */
#include "career/MenuWidgets.h"

#include "hud/SoundManager.h"
#include "platform/PlayerPrefs.h"

namespace paddock {

bool MenuWidgets::Flag(const std::string& key) {
    return PlayerPrefs::GetInt(key) == 1;
}

void MenuWidgets::AddInt(const std::string& key, int amount) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + amount);
}

void MenuWidgets::Click() {
    if (SoundManager::instance) SoundManager::instance->PlaySound("Button", true);
}

}  // namespace paddock
