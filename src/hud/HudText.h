#pragma once
// How the race screen writes its texts: into a text that may be missing, and numbers in the
// HUD's short form.
#include <cstdio>
#include <string>

#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace paddock {

class HudText {
  public:
    /// Writes `s` into `t` when the scene has that text; optional texts are skipped.
    static void Set(const Ref<Text>& t, const std::string& s) {
        if (Text* text = t.get()) text->text = s;
    }
    /// Floats as the HUD prints them: shortest text up to seven significant digits (87.5, 120).
    static std::string Number(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
        return buf;
    }
};

}  // namespace paddock
