// The camera's scene fades on its vignette: closing the screen (intensity 0.15 up to 1) before a
// scene loads, closing it without a load, and opening it again (1 down to 0.15); and the main menu's
// black fade, under which its demo tractor is replaced.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Vignette.h"
#include "platform/ui/Image.h"

namespace ragride {

class CamEffect : public platform::Behaviour<CamEffect> {
public:
    static constexpr const char* kTypeName = "CamEffect";
    static void describe(platform::Describe<CamEffect>& d);

    platform::Ref<platform::Vignette> _vig;
    bool showOnStart = false;              // opens the screen with the opening fade when the scene starts
    platform::Ref<platform::Image> _black; // the full-screen image the black fade colours

    // Closes the screen, then loads the scene with that index.
    void PlayLevel(int _level);
    // Closes the screen and loads nothing.
    void RestartLevel();
    // The opening fade, for the scene to start.
    platform::Sequence ShowScreen();
    // Fades `go` out to black and back, replacing its demo tractor while the screen is black.
    void PlayScreenBlack(platform::SceneObject* go);

    void onSetUp() override;

private:
    platform::Sequence CloseMainMenu(int level);
    platform::Sequence CloseScreen();
    platform::Sequence ScreenBlack(platform::Ref<platform::SceneObject> go);
};

} // namespace ragride
