// A row of arrows that light up one after another, a quarter of a second each, for as long as its
// object is active.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class ArrowAnim : public platform::Behaviour<ArrowAnim> {
public:
    static constexpr const char* kTypeName = "ArrowAnim";
    static void describe(platform::Describe<ArrowAnim>& d);

    std::vector<platform::Ref<platform::SceneObject>> arrows; // in blinking order, each with a sprite
    platform::Color _color1;                                  // the arrows at rest
    platform::Color _color2;                                  // the lit arrow

    void onSetUp() override;

private:
    platform::Sequence Blink();
};

} // namespace ragride
