#include "engine/gl/GlContextState.h"

namespace paddock {

namespace {
bool g_alive = false;
}  // namespace

bool GlContextState::alive() {
    return g_alive;
}
void GlContextState::SetAlive(bool alive) {
    g_alive = alive;
}

}  // namespace paddock
