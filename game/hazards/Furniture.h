// A furniture prop pinned in place by a fixed joint: a hit from anything but other furniture at a
// relative speed above about 2.24 units/s breaks it loose for good. `disconnect` set in the scene
// makes a prop that hits never release.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class Furniture : public platform::Behaviour<Furniture> {
public:
    static constexpr const char* kTypeName = "Furniture";
    static void describe(platform::Describe<Furniture>& d) { d.field("disconnect", &Furniture::disconnect); }

    bool disconnect = false; // has broken loose; hits are ignored while it is set

    void onCollisionBegin(const platform::Collision& collision) override;
};

} // namespace ragride
