// A sandbox scene built in code: sky, hills, the ground, a stick figure, the score texts, a menu
// button and the on-screen driving buttons. It stands in for the game's scenes until they are
// loaded from files.
#pragma once

namespace platform {
class Scene;
}

namespace ragride {

void buildSandbox(platform::Scene& scene);

} // namespace ragride
