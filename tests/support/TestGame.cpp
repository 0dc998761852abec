/*
 * Counts the objects with exactly the given name, leaving out those already being destroyed.
 */
#include "tests/support/TestGame.h"

#include "platform/core/Scene.h"

namespace testing_support {

int liveObjects(const platform::Scene& scene, const std::string& name) {
    int n = 0;
    for (auto* o : scene.allObjects()) {
        if (o->name == name && !o->isDestroying()) ++n;
    }
    return n;
}

} // namespace testing_support
