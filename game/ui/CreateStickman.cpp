/*
 * Polls the create button every frame and passes the last touch to AddStick, which places the
 * selected template at that point and sets the cool-down to 0. The same frame step refills the
 * cool-down and shows it on the type buttons. Placement depends on a run being in play, and every
 * placement, the demonstration included, goes through placeable(), so faulty lists or a bad
 * selection place nothing instead of indexing out of range.
 */
#include "game/ui/CreateStickman.h"

#include "game/Prefs.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace ragride {

namespace {
constexpr float kRefillPerSecond = 0.5f; // a full cool-down takes 2 s of game time
constexpr float kStickSeconds = 3;
constexpr float kDemonstrationSeconds = 5;
constexpr float kOtherTypeAlpha = 0.5f;
} // namespace

void CreateStickman::describe(platform::Describe<CreateStickman>& d) {
    d.field("curStick", &CreateStickman::curStick)
        .field("goStick", &CreateStickman::goStick)
        .field("_buttons", &CreateStickman::_buttons)
        .field("_images", &CreateStickman::_images)
        .field("_timer01", &CreateStickman::_timer01)
        .field("cam", &CreateStickman::cam)
        .field("_gController", &CreateStickman::_gController)
        .field("panel", &CreateStickman::panel)
        .field("handler", &CreateStickman::handler)
        .field("textHelper", &CreateStickman::textHelper)
        .field("_handler", &CreateStickman::_handler)
        .field("open_icon", &CreateStickman::open_icon)
        .operation("ChangeStick", &CreateStickman::ChangeStick)
        .operation("AddStick", &CreateStickman::AddStick)
        .check(&CreateStickman::listProblem);
}

std::string CreateStickman::listProblem() const {
    // Lengths are compared first, because the range test below takes goStick's size as the number
    // of types.
    if (goStick.size() != _buttons.size() || goStick.size() != _images.size())
        return "goStick, _buttons and _images go together and must be as long as each other: goStick has " +
               std::to_string(goStick.size()) + ", _buttons " + std::to_string(_buttons.size()) +
               ", _images " + std::to_string(_images.size());
    if (curStick < 0 || curStick >= static_cast<int>(goStick.size()))
        return "curStick " + std::to_string(curStick) + " is not a stick type of goStick (0 to " +
               std::to_string(static_cast<int>(goStick.size()) - 1) + ")";
    return "";
}

// The last condition also rejects a type whose template slot is empty, so callers may dereference
// the entry.
bool CreateStickman::placeable(int type) const {
    // Lists that do not go together place nothing at all, rather than a stick of the wrong type.
    return goStick.size() == _buttons.size() && goStick.size() == _images.size() && type >= 0 &&
           type < static_cast<int>(goStick.size()) && goStick[static_cast<std::size_t>(type)];
}

void CreateStickman::onSetUp() {
    cam = platform::Camera::main(scene());
    _gController = scene().findFirst<IGameManager>();
    auto& store = prefs(*this);
    open_icon = store.hasKey(keys::highestFigureButton) ? store.getInt(keys::highestFigureButton) : 0;
    // Hides the buttons above the highest one offered: with 5 buttons and open_icon 1 it hides 4,
    // 3 and 2. With nothing stored, button 0 alone is left as it was.
    for (int i = static_cast<int>(_buttons.size()) - 1; i > open_icon && i >= 0; --i) {
        if (auto* button = _buttons[static_cast<std::size_t>(i)].get()) button->object().setActive(false);
    }
    if (std::string problem = listProblem(); !problem.empty())
        log().info("CreateStickman: " + object().path() + ": " + problem + "; nothing is placed");
    // Sticks are placed in play, the demonstration one again and again.
    for (auto& stick : goStick)
        if (stick) scene().keepRoomFor(*stick);
}

void CreateStickman::onFrame(float frameTime) {
    bool play = _gController && _gController->play;
    if (panel) panel->setActive(play);
    // The flag makes this happen once per component, so tutorial objects hidden later are not
    // brought back by the next frame.
    if (play && !_handler) {
        if (handler) handler->setActive(true);
        if (textHelper) textHelper->setActive(true);
        _handler = true;
    }

    auto* input = engine().find<platform::Input>();
    // The last touch has index count - 1; with no touch that is -1, which AddStick rejects.
    // Holding the button places another stick each time the cool-down is over.
    if (input && input->held("Create")) AddStick(input->touchCount() - 1);

    // Refilling stops at the first value above 1, so it may overshoot by half a frame time: 0.99
    // plus a 0.04 s frame gives 1.01. That is why readiness is tested with >= 1.
    if (_timer01 <= 1) _timer01 += kRefillPerSecond * frameTime;

    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        if (auto* button = _buttons[i].get()) button->interactable = _timer01 >= 1;
        // Buttons without a matching image still get their interactable state.
        if (i >= _images.size()) continue;
        if (auto* image = _images[i].get()) {
            image->color = {1, 1, 1, static_cast<int>(i) == curStick ? 1.0f : kOtherTypeAlpha};
            image->fillAmount = _timer01;
        }
    }
}

void CreateStickman::ChangeStick(int _int) {
    // Takes the number unchecked; placeable() tests it when a stick is about to be placed.
    curStick = _int;
}

void CreateStickman::AddStick(int _touch) {
    if (!_gController || !_gController->play || _timer01 < 1) return;
    auto* input = engine().find<platform::Input>();
    // Each refusal returns before the cool-down is reset, so a failed attempt costs the player no
    // waiting time.
    if (!input || _touch < 0 || _touch >= input->touchCount() || !cam || !placeable(curStick)) return;
    platform::Vec3 at = cam->screenToWorld(input->touch(_touch).position);
    platform::Scene& s = scene();
    // The removal is scheduled together with the placement, so nothing here has to keep track of
    // the stick.
    s.destroy(s.instantiate(*goStick[static_cast<std::size_t>(curStick)], at), kStickSeconds);
    _timer01 = 0;
}

void CreateStickman::AddStickHelper(platform::Vec3 pos) {
    // Also guarantees that goStick is not empty, which front() below requires.
    if (!placeable(0)) return;
    platform::Scene& s = scene();
    s.destroy(s.instantiate(*goStick.front(), pos), kDemonstrationSeconds);
}

} // namespace ragride
