/*
 * Process-wide flag and counter behind GlContextState.
 */
#include "engine/gl/GlContextState.h"

namespace paddock {

namespace {
bool g_alive = false;
int g_generation = 0;
}  // namespace

bool GlContextState::alive() {
    return g_alive;
}

void GlContextState::SetAlive(bool alive) {
    // Repeating true does not count: true, true, false, true gives generation 2.
    if (alive && !g_alive) ++g_generation;
    g_alive = alive;
}

int GlContextState::generation() {
    return g_generation;
}

}  // namespace paddock
