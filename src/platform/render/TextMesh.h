#pragma once
// Text in the 3D world (labels over racers, the speed readout on a car), laid out in the
// object's local x-y plane and read from behind it (looking along its forward axis). One
// line is characterSize × fontSize / 10 metres tall.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class TextMesh : public Component {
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
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    std::string text;  ///< UTF-8, lines split at '\n'
    Color color = Color::white();
    float characterSize = 1;  ///< (m) scale of the font size
    int fontSize = 10;
    Anchor anchor = Anchor::MiddleCenter;
    Alignment alignment = Alignment::Center;
    float lineSpacing = 1;
    std::string font = "DejaVuSans-Bold";

    static void Reflect(TypeBuilder<TextMesh>& t) {
        t.Field("text", &TextMesh::text)
            .Field("color", &TextMesh::color)
            .Field("characterSize", &TextMesh::characterSize)
            .Field("fontSize", &TextMesh::fontSize)
            .Field("anchor", &TextMesh::anchor)
            .Field("alignment", &TextMesh::alignment)
            .Field("lineSpacing", &TextMesh::lineSpacing)
            .Field("font", &TextMesh::font);
    }

    /// Height of one line (m).
    float lineHeight() const { return characterSize * static_cast<float>(fontSize) * 0.1f; }
};

}  // namespace paddock
