// A figure standing on other figures: it collapses in the first frame in which any of them is limp.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class Enemy;

class PyramideStick : public platform::Behaviour<PyramideStick> {
public:
    static constexpr const char* kTypeName = "PyramideStick";
    static void describe(platform::Describe<PyramideStick>& d) {
        d.field("_pForse", &PyramideStick::_pForse).field("activate", &PyramideStick::activate);
    }

    std::vector<platform::Ref<Enemy>> _pForse; // the figures this one stands on
    bool activate = false;                     // collapsed; the supports are no longer watched

    void onFrame(float frameTime) override;
};

} // namespace ragride
