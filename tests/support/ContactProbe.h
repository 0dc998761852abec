// A component that writes down the contact events its object receives, for physics tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"

namespace testing_support {

class ContactProbe : public platform::Behaviour<ContactProbe> {
public:
    static constexpr const char* kTypeName = "ContactProbe";
    static void describe(platform::Describe<ContactProbe>&) {}

    struct Hit {
        platform::Collision collision;
        platform::Vec2 velocity; // this object's body velocity when the event arrived
        platform::SceneObject* other = nullptr;
        long step = 0;
    };

    std::vector<Hit> begins, ends;
    std::vector<platform::Collider*> enters, exits;
    // Runs inside onCollisionBegin, after the hit is written down.
    std::function<void(const platform::Collision&)> onBegin;

    void onCollisionBegin(const platform::Collision& c) override {
        begins.push_back(record(c));
        if (onBegin) onBegin(c);
    }
    void onCollisionEnd(const platform::Collision& c) override { ends.push_back(record(c)); }
    void onTriggerEnter(platform::Collider& other) override { enters.push_back(&other); }
    void onTriggerExit(platform::Collider& other) override { exits.push_back(&other); }

private:
    Hit record(const platform::Collision& c) {
        Hit h{c, {}, c.otherObject, time().stepCount};
        if (auto* body = object().componentInParents<platform::RigidBody>()) h.velocity = body->velocity();
        return h;
    }
};

} // namespace testing_support
