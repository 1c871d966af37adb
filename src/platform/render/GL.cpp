/*
 * Keeps the culling switch as one process-wide flag, off at start and unchanged until the next
 * set.
 */
#include "platform/render/GL.h"

namespace paddock {

namespace {
bool g_invertCulling = false;
}  // namespace

bool GL::invertCulling() {
    return g_invertCulling;
}
void GL::SetInvertCulling(bool invert) {
    g_invertCulling = invert;
}

}  // namespace paddock
