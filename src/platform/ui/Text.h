#pragma once
// A line or block of text on a canvas. The font is a name the renderer resolves (the DejaVu
// faces shipped with the game); the text is UTF-8.
#include <string>

#include "platform/ui/Graphic.h"

namespace paddock {

class Text : public Graphic {
  public:
    enum class Anchor {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    };
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

    static void Reflect(TypeBuilder<Text>& t) {
        Graphic::Reflect(t);
        t.Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("fontStyle", &Text::fontStyle)
            .Field("alignment", &Text::alignment)
            .Field("lineSpacing", &Text::lineSpacing);
    }

    std::string text;
    std::string font = "DejaVuSans";  ///< "DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono", ...
    int fontSize = 14;                ///< (canvas px)
    FontStyle fontStyle = FontStyle::Normal;
    Anchor alignment = Anchor::UpperLeft;
    float lineSpacing = 1;  ///< multiple of the font's line height
};

}  // namespace paddock
