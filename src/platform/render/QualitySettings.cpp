/*
 * Keeps one light count for the whole program, starting at 4; negative counts are stored as 0.
 */
#include "platform/render/QualitySettings.h"

namespace paddock {

namespace {
int g_pixelLightCount = 4;
}  // namespace

int QualitySettings::pixelLightCount() {
    return g_pixelLightCount;
}
void QualitySettings::SetPixelLightCount(int count) {
    g_pixelLightCount = count < 0 ? 0 : count;
}

}  // namespace paddock
