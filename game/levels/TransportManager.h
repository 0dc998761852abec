// Builds the player's vehicle (with its rider) from the stored choice, and re-creates it on request.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class TransportManager : public platform::Behaviour<TransportManager> {
public:
    static constexpr const char* kTypeName = "TransportManager";
    static void describe(platform::Describe<TransportManager>& d);

    std::vector<platform::TemplateRef> transport; // one template per vehicle, by vehicle number
    platform::Ref<platform::SceneObject> curCar;  // the vehicle root currently built
    int curPlayer = 0;                            // index of the vehicle; the scene value when none is stored

    void onCreate() override;
    // A fresh vehicle, starting in pose 0.
    void AddCar(int count);
    // The same vehicle again, keeping the stored pose (pose changes, the turn button).
    void AddCarPose(int count);

private:
    // Replaces the vehicle; returns the index built, or -1 when there is nothing to build.
    int build(int count);
};

} // namespace ragride
