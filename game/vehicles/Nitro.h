// A nitro strip of a level: a trigger area whose push strength a vehicle inside applies to itself,
// towards +x. It does nothing of its own.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class Nitro : public platform::Behaviour<Nitro> {
public:
    static constexpr const char* kTypeName = "Nitro";
    static void describe(platform::Describe<Nitro>& d) { d.field("speed", &Nitro::speed); }

    // An acceleration for the player's vehicle; a force for a self-driving one.
    float speed = 0;
};

} // namespace ragride
