#pragma once
// A value between a minimum and a maximum, set by game code or by pressing and dragging
// along it. The value is always kept inside the range (and whole when wholeNumbers is
// set); onValueChanged runs only when it really changes. The fill and handle rectangles, when
// given, are re-anchored to show the value.
#include "platform/ui/IDragHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace paddock {

class Slider : public Selectable, public IDragHandler {
  public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    static void Reflect(TypeBuilder<Slider>& t) {
        Selectable::Reflect(t);
        t.Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("value", &Slider::value_)
            .Field("direction", &Slider::direction)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("onValueChanged", &Slider::onValueChanged);
    }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;    ///< stretched from the start to the value
    Ref<RectTransform> handleRect;  ///< moved to the value
    UIEvent<float> onValueChanged;

    float value() const;
    /// Clamps (and rounds) `v`; runs onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 along the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    /// Along its own direction it steps the value (a tenth of the range, at least one whole
    /// number); across it the focus moves on.
    bool OnMove(MoveDirection direction) override;

  private:
    float Constrain(float v) const;
    /// Sets the value from a screen position along the slider's track.
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace paddock
