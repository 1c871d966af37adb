#include "camera/TextAlpha.h"

#include "platform/Mathf.h"
#include "platform/Time.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(TextAlpha)

void TextAlpha::Start() {
    text = GetComponent<Text>();
}

void TextAlpha::Update() {
    Text* t = text.get();
    // An empty text keeps the opacity it last had.
    if (!t || !t->enabled() || t->text.empty()) return;
    t->color.a = Mathf::PingPong(Time::time() * fadeSpeed, 1);
}

}  // namespace paddock
