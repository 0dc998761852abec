// Runs the user interface: lays out every canvas on the screen, turns the frame's touches and mouse
// into presses, releases and clicks of the topmost control under them (and holds of on-screen
// buttons' named inputs), and draws the canvases. The topmost menu panel shown (a FocusGroup) takes the
// menu keys: it keeps one of its controls focused, drawn with a ring, and moves and presses it. It also
// draws immediate labels: texts a component asks for during a frame, shown in that frame only. A screen
// cover that is up (an advertisement) takes all input instead and is drawn over everything.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/InputFrame.h"
#include "platform/render/Canvas.h"

namespace platform {

class Button;
class FocusGroup;
class Log;
class UiCanvas;
class Scene;
class ScreenCover;
class SceneObject;
class Slider;

class UiSystem {
public:
    explicit UiSystem(Log& log) : log_(log) {}

    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }

    // The input stage: routes the touches of `frame` to the controls and adds the holds of the
    // on-screen buttons to it. Touches marked synthetic are left alone.
    void handleInput(Scene& scene, InputFrame& frame);
    void draw(Scene& scene, Canvas& canvas);

    // A text drawn at `rect` (screen pixels) in this frame only.
    void label(Rect rect, std::string text, TextStyle style = defaultLabelStyle());
    static TextStyle defaultLabelStyle();

    // The topmost element that takes pointers at a screen point, as last laid out; null for none.
    SceneObject* hit(Vec2 screen) const;
    // Lays the scene's canvases out now (the input stage and drawing do it themselves).
    void layout(Scene& scene);

    // The control with the keyboard focus as of the last input stage; null when no menu is shown.
    SceneObject* focused() const { return focused_.get(); }

    // A cover must outlive the user interface or be removed first.
    void addCover(ScreenCover& cover) { covers_.push_back(&cover); }
    void removeCover(ScreenCover& cover) { std::erase(covers_, &cover); }

private:
    struct Laid {
        SceneObject* object;
        Rect screen;
        float pixelScale; // screen pixels per reference unit, with the scales of the object and above
        float ownScale;   // the part of it that is the scales of the object and above, not the canvas's
    };
    struct Pointer {
        int id;
        Ref<Button> button;
        Ref<Slider> slider;
    };
    struct Label {
        Rect rect;
        std::string text;
        TextStyle style;
    };
    ScreenCover* activeCover() const;
    void handleKeys(InputFrame& frame);
    FocusGroup* topGroup() const;
    // The controls of `group` the keys can reach, in a list kept from frame to frame.
    const std::vector<const Laid*>& focusables(const FocusGroup& group);
    void focus(FocusGroup& group, SceneObject* control);
    void drawFocus(Canvas& canvas);
    void walk(SceneObject& object, Rect parent, float ax, float bx, float ay, float by, float pixelScale,
              float ownScale, bool isRoot);
    void applyTints();
    void drawElement(const Laid& laid, Canvas& canvas);
    const Laid* laidFor(const SceneObject* object) const;

    Log& log_;
    Vec2 screen_{1280, 720};
    std::vector<Laid> laid_;
    std::vector<UiCanvas*> canvases_;
    std::vector<Vec2> points_; // outlines being drawn, kept from frame to frame
    std::vector<const Laid*> focusables_;
    std::vector<Pointer> pointers_;
    std::vector<Label> labels_;
    std::vector<std::string> unknownButtons_;
    std::vector<ScreenCover*> covers_;
    Ref<SceneObject> focused_;
    Ref<FocusGroup> focusGroup_; // the group that `focused_` belongs to
    // The control each group had focused when another took over, so going back returns to it.
    std::vector<std::pair<Ref<FocusGroup>, Ref<SceneObject>>> remembered_;
};

} // namespace platform
