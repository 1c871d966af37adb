/*
 * Holds the drawing surface's size in two file-local integers, which the static calls read and
 * replace.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace paddock {

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetResolution(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

}  // namespace paddock
