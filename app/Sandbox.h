// A sandbox scene built in code: sky, hills, the ground, a stick figure, the score texts, a menu
// button and the on-screen driving buttons. The game's scenes are files now (assets/scenes); this
// copy in code remains for the drawing benchmark.
#pragma once

namespace platform {
class Scene;
}

namespace ragride {

void buildSandbox(platform::Scene& scene);

} // namespace ragride
