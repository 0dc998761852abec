/*
 * Registers LoadLevel under its name, so that a scene binding can switch to the menu scene.
 */
#include "game/menus/lvlButton.h"

#include "game/SceneIndex.h"
#include "platform/core/Engine.h"

namespace ragride {

void lvlButton::describe(platform::Describe<lvlButton>& d) {
    d.operation("LoadLevel", &lvlButton::LoadLevel);
}

void lvlButton::LoadLevel() {
    engine().loadScene(scenes::menu);
}

} // namespace ragride
