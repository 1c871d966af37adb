/*
 * Holds one chosen ghost lap for the whole program, with a flag for whether it has been raced. Set
 * and Clear both reset the flag, so it speaks only of the present choice.
 */
#include "race/ChosenGhost.h"

namespace paddock {

namespace {
std::optional<ChosenGhost::Choice> g_choice;
bool g_raced = false;
}  // namespace

void ChosenGhost::Set(Choice choice) {
    g_choice = std::move(choice);
    g_raced = false;
}

void ChosenGhost::Clear() {
    g_choice.reset();
    g_raced = false;
}

const ChosenGhost::Choice* ChosenGhost::Current() {
    return g_choice ? &*g_choice : nullptr;
}

const GhostRecording::Lap* ChosenGhost::For(const std::string& track) {
    // Points into the stored choice, so it must not be kept across Set or Clear.
    return g_choice && g_choice->track == track ? &g_choice->ghost : nullptr;
}

bool ChosenGhost::Raced() {
    return g_raced;
}

void ChosenGhost::MarkRaced() {
    g_raced = true;
}

}  // namespace paddock
