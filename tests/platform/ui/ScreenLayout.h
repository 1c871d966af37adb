#pragma once
// What a screen shows, as the renderer would draw it at the current Screen size: every visible
// graphic of every root canvas with its screen rectangle, the glyph box of every text (measured
// with the fonts the renderer draws with), and the 3D texts seen by the main camera. Checks
// that nothing leaves the screen, that no two texts overlap, that no control half covers
// another picture and that no 3D text sits under the interface. Whatever lies under a later
// full-screen backdrop, or behind a full-screen picture that takes the presses (an open list's
// blocker), counts as hidden.
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace paddock {
class GameObject;
class GlFontCache;
class GlUiRenderer;
}  // namespace paddock

namespace paddock::test {

class ScreenLayout {
  public:
    struct Item {
        std::string path;  ///< "/Canvas/CarSelection/Select/Label"; 3D texts "3D /Garage/..."
        const GameObject* owner = nullptr;  ///< null for a 3D text
        Rect box;   ///< (screen px) what is drawn: glyphs, or the visible picture
        Rect rect;  ///< (screen px) the object's rectangle
        bool text = false;
        bool control = false;  ///< takes presses: a button, slider, field, drive button...
    };

    /// Collects the active scene's visible interface at the current Screen size; texts are
    /// measured with the renderer's fonts (a GL context is current). With `worldTexts` the 3D
    /// texts that are part of the screen (a menu's signs) are taken too; a race's labels that
    /// follow the cars pass under the interface as the cars do, so a race leaves them out.
    static ScreenLayout Take(GlUiRenderer& measure, GlFontCache& fonts, bool worldTexts);

    /// One line per fault, each naming `screen`, the size and the objects' paths; empty when
    /// the screen is laid out cleanly.
    std::vector<std::string> Faults(const std::string& screen) const;

    const std::vector<Item>& items() const { return items_; }
    /// The visible item at `path`, or null.
    const Item* Find(const std::string& path) const;

    static std::string PathOf(const GameObject* go);

  private:
    std::vector<Item> items_;
    int width_ = 0, height_ = 0;
};

}  // namespace paddock::test
