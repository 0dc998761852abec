// The creation mode of a level run: the player drops extra stick figures into the level by touching
// the play area (the on-screen button "Create"), one every 2 s of game time, of the type picked on
// the panel of stick-type buttons. Each button shows the cool-down as a fill; how many types are
// offered grows with the shop ("open_icon"). The tutorial hand's objects are shown on the first play.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ragride {

class IGameManager;

class CreateStickman : public platform::Behaviour<CreateStickman> {
public:
    static constexpr const char* kTypeName = "CreateStickman";
    static void describe(platform::Describe<CreateStickman>& d);

    int curStick = 0;                           // the selected stick type
    std::vector<platform::TemplateRef> goStick; // the stick templates, one per type; 0 also the tutorial's
    std::vector<platform::Ref<platform::Button>> _buttons; // one button per type, in the same order
    std::vector<platform::Ref<platform::Image>> _images;   // each button's fill image: the cool-down
    float _timer01 = 1;                                    // cool-down progress: 1 ready, 0 just placed
    platform::Ref<platform::Camera> cam;                   // the main camera
    platform::Ref<IGameManager> _gController;              // the scene's level-run manager
    platform::Ref<platform::SceneObject> panel;            // the creation panel
    platform::Ref<platform::SceneObject> handler;          // the tutorial hand
    platform::Ref<platform::SceneObject> textHelper;       // the tutorial text
    bool _handler = false;                                 // the tutorial objects were shown
    int open_icon = 0; // the highest button index offered, from "open_icon"

    // Selects the stick type `_int`.
    void ChangeStick(int _int);
    // Places the selected stick at touch number `_touch`, when the cool-down is over; it lives 3 s.
    void AddStick(int _touch);
    // Places a demonstration stick of type 0 at `pos`, with no cool-down; it lives 5 s.
    void AddStickHelper(platform::Vec3 pos);

    void onSetUp() override;
    void onFrame(float frameTime) override;

    // What is wrong with the lists: lengths that differ, a selected type outside them; "" when fine.
    std::string listProblem() const;

private:
    bool placeable(int type) const;
};

} // namespace ragride
