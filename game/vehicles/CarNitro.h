// The nitro flame of a vehicle with nitro: shown exactly while the action button is held.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class CarNitro : public platform::Behaviour<CarNitro> {
public:
    static constexpr const char* kTypeName = "CarNitro";
    static void describe(platform::Describe<CarNitro>& d) { d.field("_nitro", &CarNitro::_nitro); }

    platform::Ref<platform::SceneObject> _nitro; // the flame shown while nitro is used

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

} // namespace ragride
