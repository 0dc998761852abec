// A horizontal slider: a track, the filled part up to the value and a round handle. Dragging it sets
// `value` within [minValue, maxValue] (whole numbers when asked); every change is reported to the
// operations bound in `onValueChanged` (which get the new value) and to the handlers code attached.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/ui/HandlerList.h"

namespace platform {

class Slider : public Behaviour<Slider> {
public:
    static constexpr const char* kTypeName = "Slider";
    static void describe(Describe<Slider>& d) {
        d.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("interactable", &Slider::interactable)
            .field("trackColor", &Slider::trackColor)
            .field("fillColor", &Slider::fillColor)
            .field("handleColor", &Slider::handleColor)
            .field("keyStep", &Slider::keyStep)
            .field("onValueChanged", &Slider::onValueChanged);
    }

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Color trackColor = Color::rgb(0x222428, 0.25f);
    Color fillColor = Color::rgb(0x2F6FD6);
    Color handleColor = Color::rgb(0xFFFFFF);
    float keyStep = 0; // how far Left and Right move it when it has the focus; 0 for a tenth of the range
    std::vector<OperationCall> onValueChanged;

    HandlerList<float> valueChanged;

    // Clamps (and rounds) the value; reports it when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    // One key step towards the maximum (+1) or the minimum (-1).
    void step(int direction);
    // Sets the value from a pointer at screen x within the slider's screen rectangle.
    void dragTo(float screenX, float left, float width, float handleDiameter);

private:
    float constrained(float v) const;
};

} // namespace platform
