#pragma once
// Makes a user-interface text blink (its opacity a triangle wave) while it shows something.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace paddock {

class TextAlpha : public Component {
  public:
    float fadeSpeed = 2;  ///< full opacity every 2 / fadeSpeed seconds

    static void Reflect(TypeBuilder<TextAlpha>& t) { t.Field("fadeSpeed", &TextAlpha::fadeSpeed); }

    void Start() override;
    void Update() override;

  private:
    Ref<Text> text;
};

}  // namespace paddock
