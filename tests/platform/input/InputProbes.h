// Fixture components: an on-screen pedal that is held between pointer down and up, and a
// recorder of what Update sees in every frame.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace paddock::test {

class PadButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool held = false;
    static void Reflect(TypeBuilder<PadButton>&) {}
    void OnPointerDown(const PointerEventData&) override { held = true; }
    void OnPointerUp(const PointerEventData&) override { held = false; }
};

class InputRecorder : public Component {
  public:
    struct Row {
        uint64_t frame;
        bool escapeDown, escapeHeld, escapeUp;
        float verticalRaw, vertical, accelerationX;
        bool brakeHeld;
        int pauses;
    };
    Ref<PadButton> brake;
    int pauses = 0;
    std::vector<Row> rows;

    static void Reflect(TypeBuilder<InputRecorder>& t) { t.Field("brake", &InputRecorder::brake); }
    void Paused() { ++pauses; }
    void Update() override;
    const Row& At(uint64_t frame) const { return rows.at(frame - 1); }
};

}  // namespace paddock::test
