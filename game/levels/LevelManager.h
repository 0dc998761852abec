// Builds the level of the game scene from the stored choice, and can replace it.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class LevelManager : public platform::Behaviour<LevelManager> {
public:
    static constexpr const char* kTypeName = "LevelManager";
    static void describe(platform::Describe<LevelManager>& d);

    std::vector<platform::TemplateRef> levels;   // one template per level, by level number
    platform::Ref<platform::SceneObject> _level; // the level copy built now
    int curLevel = 0; // index of the level built; the scene value when none is stored

    void onCreate() override;
    // Replaces the built level by a new instance of levels[_count].
    void AddLevel(int _count);
};

} // namespace ragride
