// A ramp that changes its shape under the player: it starts with its first collider and swaps to the
// second for good when the player's vehicle enters its trigger area.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PolygonCollider.h"

namespace ragride {

// Rampa: a swapping ramp.
class Rampa : public platform::Behaviour<Rampa> {
public:
    static constexpr const char* kTypeName = "Rampa";
    static void describe(platform::Describe<Rampa>& d);

    std::vector<platform::Ref<platform::PolygonCollider>> _rampa; // the first shape, then the second

    void onSetUp() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    void use(std::size_t shown, std::size_t hidden);
};

} // namespace ragride
