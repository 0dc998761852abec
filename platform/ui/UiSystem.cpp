/*
 * Lays out a scene's canvases, feeds the frame's input to their controls and draws them. Each
 * layout refills laid_, a flat list of the shown elements in drawing order with their screen
 * rectangles; drawing reads it forwards and hit testing backwards, so what is drawn last is hit
 * first. handleInput gives everything to a screen cover if one is up, and otherwise handles the
 * keys and then the touches, editing the frame the game goes on to read. draw takes the screen
 * size from its canvas, lays out again, tints the images and paints.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Shapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/ScreenCover.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Returns null for a disabled component as for a missing one, so callers need a single check.
template <class T>
T* enabledOn(const SceneObject& o) {
    T* t = o.get<T>();
    return t && t->enabled() ? t : nullptr;
}

// Whether a control is interactable is not asked, so a greyed button still keeps the pointer from
// what lies under it. A plain image or text does the same when it is a raycast target.
bool takesPointers(const SceneObject& o) {
    if (enabledOn<Button>(o) || enabledOn<Slider>(o) || enabledOn<OnScreenButton>(o)) return true;
    if (auto* i = enabledOn<Image>(o); i && i->raycastTarget) return true;
    if (auto* t = enabledOn<Text>(o); t && t->raycastTarget) return true;
    return false;
}

// The nearest object, from `o` up, that carries a control.
SceneObject* controlObject(SceneObject* o) {
    for (; o; o = o->parent()) {
        if (enabledOn<Button>(*o) || enabledOn<Slider>(*o) || enabledOn<OnScreenButton>(*o)) return o;
        // The search ends at the canvas, after its own controls were looked at. A hit on a
        // button's label has found the button by then.
        if (o->get<UiCanvas>()) return nullptr;
    }
    return nullptr;
}

bool insideShape(const SceneObject& o, Rect r, Vec2 p) {
    if (!r.contains(p)) return false;
    auto* img = enabledOn<Image>(o);
    if (!img || img->shape != ImageShape::Ellipse || r.w <= 0 || r.h <= 0) return true;
    // Measured in half-axes, the ellipse becomes the unit circle. In one of 200 by 100, a point 80
    // right of and 40 below the centre gives (0.8, 0.8), squared length 1.28, which is outside
    // although the rectangle contains it.
    Vec2 d{(p.x - r.center().x) / (r.w / 2), (p.y - r.center().y) / (r.h / 2)};
    return d.lengthSquared() <= 1;
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Dragging and drawing share this, so the handle is drawn where the pointer put it. Half the width
// is the limit, which leaves a narrow slider some travel: 30 wide and 40 high gives 15.
float handleDiameter(Rect r) {
    return std::min(r.h, r.w / 2);
}

// An object with both controls is judged by its button alone. One without any area on the screen
// cannot take the focus.
bool focusable(const SceneObject& o, Rect screen) {
    if (screen.w <= 0 || screen.h <= 0) return false;
    if (auto* b = enabledOn<Button>(o)) return b->interactable;
    if (auto* s = enabledOn<Slider>(o)) return s->interactable;
    return false;
}

// The control nearest to `from` in a direction, preferring those straight ahead to those aside.
const void* nearestInDirection(const std::vector<std::pair<Vec2, const void*>>& candidates, Vec2 from,
                               Vec2 direction) {
    const void* best = nullptr;
    float bestScore = 0;
    for (auto& [at, what] : candidates) {
        Vec2 d = at - from;
        float along = d.x * direction.x + d.y * direction.y;
        // What lies behind, level with the start or no more than one pixel ahead is not in this
        // direction.
        if (along <= 1) continue;
        // For a unit direction this is the distance off its axis, which counts double. Going right
        // from the origin, (100, 0) scores 100 and beats the closer (60, 30) with 60 + 60 = 120.
        float aside = std::abs(d.x * direction.y - d.y * direction.x);
        float score = along + 2 * aside;
        if (!best || score < bestScore) best = what, bestScore = score;
    }
    return best;
}

} // namespace

// Refills laid_ from nothing, so pointers into it, such as those in focusables_, hold only until
// the next call.
void UiSystem::layout(Scene& scene) {
    laid_.clear();
    std::vector<UiCanvas*>& canvases = canvases_;
    scene.findAll(canvases);
    std::erase_if(canvases, [](UiCanvas* c) {
        // A canvas inside another is reached by the walk of the outer one; walking it here as well
        // would list its elements twice.
        bool nested = c->object().parent() && c->object().parent()->componentInParents<UiCanvas>();
        return !c->enabled() || nested;
    });
    // By sorting order, and in hierarchy order among equals (std::sort, as a stable sort allocates).
    std::sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return hierarchyBefore(static_cast<const Component&>(*a), static_cast<const Component&>(*b));
    });
    for (UiCanvas* c : canvases) {
        float s = c->scaleFor(screen_);
        // The whole screen in reference units: at scale 1.5, 1920 by 1080 pixels are 1280 by 720
        // units.
        Rect units{0, 0, screen_.x / s, screen_.y / s};
        // The negative y factor with the screen height as offset turns y up into y down: unit 0
        // lands on the bottom edge.
        walk(c->object(), units, s, 0, -s, screen_.y, s, 1, true);
    }
}

// Carries the mapping pixel = a * unit + b for each axis down the tree by value, so a scale
// reaches an element's children but not its siblings. Parents are listed before their children,
// which puts the children on top. ownScale gathers the local scales without the canvas's, which
// drawText needs apart.
void UiSystem::walk(SceneObject& o, Rect parent, float ax, float bx, float ay, float by, float pixelScale,
                    float ownScale, bool isRoot) {
    // This leaves out the whole subtree, which is then neither hit, focused nor drawn; its
    // screenRect keeps the last value.
    if (!o.activeSelf() || o.isDestroying()) return;
    Rect rect = parent;
    UiRect* ui = o.get<UiRect>();
    // The root keeps the full screen whatever its UiRect says, and an object without a UiRect
    // takes its parent's rectangle.
    if (ui && !isRoot) rect = ui->layout(parent);
    Vec3 ls = o.localScale();
    if (!isRoot && (ls.x != 1 || ls.y != 1)) {
        // Scale about the pivot: the element and everything in it shrink towards that point.
        Vec2 pv = ui ? ui->pivot : Vec2{0.5f, 0.5f};
        Vec2 p{rect.x + rect.w * pv.x, rect.y + rect.h * pv.y};
        // The offsets must change before the factors, as they use the unscaled ones. With a = 2, b
        // = 0, pivot 50 and scale 0.5, b becomes 50 and a becomes 1, so the pivot stays at pixel
        // 100.
        bx += ax * p.x * (1 - ls.x);
        by += ay * p.y * (1 - ls.y);
        ax *= ls.x;
        ay *= ls.y;
        // Fonts and corner radii need one number, so an uneven scale counts by its height, and
        // mirroring does not make it negative.
        pixelScale *= std::abs(ls.y);
        ownScale *= std::abs(ls.y);
    }
    float x0 = ax * rect.x + bx, x1 = ax * (rect.x + rect.w) + bx;
    float y0 = ay * (rect.y + rect.h) + by, y1 = ay * rect.y + by;
    // A negative local scale swaps the edges, so the lower corner and the size are taken whatever
    // their order.
    Rect screen{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    laid_.push_back({&o, screen, pixelScale, ownScale});
    if (ui) ui->screenRect_ = screen;
    for (auto& child : o.children())
        walk(*child, rect, ax, bx, ay, by, pixelScale, ownScale, false);
}

const UiSystem::Laid* UiSystem::laidFor(const SceneObject* object) const {
    for (auto& l : laid_)
        if (l.object == object) return &l;
    return nullptr;
}

// Each element is tested against its own shape alone, so a child that sticks out of its parent is
// still hit. The result may be a plain image rather than a control.
SceneObject* UiSystem::hit(Vec2 p) const {
    for (auto it = laid_.rbegin(); it != laid_.rend(); ++it) {
        if (takesPointers(*it->object) && insideShape(*it->object, it->screen, p)) return it->object;
    }
    return nullptr;
}

// With several covers up, the first in covers_ gets both the input and the drawing.
ScreenCover* UiSystem::activeCover() const {
    for (ScreenCover* c : covers_) {
        if (c->covering()) return c;
    }
    return nullptr;
}

void UiSystem::handleInput(Scene& scene, InputFrame& frame) {
    labels_.clear();
    layout(scene);
    for (auto& l : laid_) {
        // The state is built anew from the touches below, so a finger that slides off lets go
        // without an event. A control disabled while held is cleared too.
        if (auto* b = l.object->get<OnScreenButton>()) b->held_ = false;
    }
    if (ScreenCover* cover = activeCover()) {
        cover->takeInput(frame, screen_);
        // Whatever was held down when the cover came up lets go without a click.
        for (Pointer& p : pointers_) {
            if (Button* b = p.button.get()) b->pointerUp(false);
        }
        pointers_.clear();
        InputFrame nothing;
        nothing.pointer = frame.pointer;
        // Only the pointer is carried over to the game. Returning before handleKeys leaves the
        // menu focus as it was for when the cover goes.
        frame = nothing;
        return;
    }
    handleKeys(frame);
    // A shown menu keeps the on-screen controls beneath it from holding anything, as it does the keys.
    bool menuShown = topGroup() != nullptr;
    // Pointers that vanished without ending (the source was replaced) let go without a click.
    std::erase_if(pointers_, [&](Pointer& p) {
        bool present = std::any_of(frame.touches.begin(), frame.touches.end(),
                                   [&](const Touch& t) { return t.id == p.id && !t.synthetic; });
        if (!present && p.button) p.button->pointerUp(false);
        return !present;
    });

    for (const Touch& t : frame.touches) {
        if (t.synthetic) continue;
        // This is the control under the touch now, while the Pointer entry keeps the one it went
        // down on. Buttons and sliders stay with the latter; on-screen buttons follow the former.
        SceneObject* over = controlObject(hit(t.position));
        auto state = std::find_if(pointers_.begin(), pointers_.end(), [&](auto& p) { return p.id == t.id; });
        // Presses start here only, so a finger that slides onto a button later does not press it,
        // and a repeated start does not count twice.
        if (t.phase == TouchPhase::Began && state == pointers_.end()) {
            Pointer p{t.id, {}, {}};
            if (over) {
                if (auto* s = enabledOn<Slider>(*over); s && s->interactable) {
                    p.slider = s;
                } else if (auto* b = enabledOn<Button>(*over); b && b->interactable) {
                    p.button = b;
                    b->pointerDown();
                }
                // A touch moves the focus as well, so the keys carry on from the control last
                // touched in the menu.
                if (FocusGroup* g = focusGroup_.get(); g && g->holds(over)) focused_ = over;
            }
            pointers_.push_back(p);
            // push_back can move the entries, so the iterator has to be taken afresh.
            state = pointers_.end() - 1;
        }
        if (state != pointers_.end()) {
            // This also runs in the frame of the press, so a tap on the track brings the handle
            // there. Only x counts; the finger may stray above or below.
            if (Slider* s = state->slider.get()) {
                if (const Laid* l = laidFor(&s->object()))
                    s->dragTo(t.position.x, l->screen.x, l->screen.w, handleDiameter(l->screen));
            }
            if (t.phase == TouchPhase::Ended) {
                // It clicks only if let go over the control it pressed. `over` is already the
                // control, so ending on the button's label counts.
                if (Button* b = state->button.get()) b->pointerUp(over == &b->object());
                pointers_.erase(state);
            }
        }
        if (t.phase == TouchPhase::Ended || !over || menuShown) continue;
        if (auto* osb = enabledOn<OnScreenButton>(*over)) {
            auto vb = virtualButtonByName(osb->button);
            if (vb) {
                osb->held_ = true;
                frame.hold(*vb);
            } else if (std::find(unknownButtons_.begin(), unknownButtons_.end(), osb->button) ==
                       unknownButtons_.end()) {
                // Remembering the name logs it once, not in every frame the finger stays there.
                unknownButtons_.push_back(osb->button);
                log_.error("on-screen button " + over->path() + " names no input button: '" + osb->button +
                           "'");
            }
        }
    }
}

// The last group in drawing order is the topmost. A hidden one is not in laid_, so hiding a menu
// gives up the keys by itself.
FocusGroup* UiSystem::topGroup() const {
    for (auto it = laid_.rbegin(); it != laid_.rend(); ++it) {
        if (auto* g = enabledOn<FocusGroup>(*it->object)) return g;
    }
    return nullptr;
}

// The list keeps drawing order, which Tab follows. It is a shared member holding pointers into
// laid_, so the next call or layout ends its use.
const std::vector<const UiSystem::Laid*>& UiSystem::focusables(const FocusGroup& group) {
    focusables_.clear();
    for (auto& l : laid_) {
        if (focusable(*l.object, l.screen) && group.holds(l.object)) focusables_.push_back(&l);
    }
    return focusables_;
}

// A null control asks for the place where the group was left. If none is remembered, focused_
// stays null and handleKeys picks a default.
void UiSystem::focus(FocusGroup& group, SceneObject* control) {
    if (focusGroup_.get() != &group) {
        // Remember where the group that gives way was, and take up where this one was left.
        if (focusGroup_) {
            // This keeps one entry per group and drops those whose group reference has become
            // empty.
            std::erase_if(remembered_, [&](auto& r) { return !r.first || r.first == focusGroup_; });
            remembered_.emplace_back(focusGroup_, focused_);
        }
        focusGroup_ = &group;
        if (!control) {
            for (auto& r : remembered_) {
                if (r.first.get() == &group) control = r.second.get();
            }
        }
    }
    focused_ = control;
}

void UiSystem::handleKeys(InputFrame& frame) {
    FocusGroup* group = topGroup();
    if (!group) {
        focused_ = nullptr;
        // The next menu shown then goes through focus() again, even if it is the same one.
        focusGroup_ = nullptr;
        // Without a menu, Escape and Enter click the topmost shown button marked for them.
        bool& submit = frame.nav[static_cast<int>(NavKey::Submit)];
        // The loop runs until both keys are used up, so each key clicks at most one button and is
        // then gone from the frame.
        for (auto it = laid_.rbegin(); it != laid_.rend() && (frame.escape || submit); ++it) {
            auto* b = enabledOn<Button>(*it->object);
            if (!b || !b->interactable) continue;
            if (frame.escape && b->escapeKey) {
                b->click();
                frame.escape = false;
            } else if (submit && b->submitKey) {
                b->click();
                submit = false;
            }
        }
        return;
    }
    // A menu has the keys: the arrows and Space must not drive what lies under it.
    frame.held.fill(false);
    frame.pressed.fill(false);
    frame.horizontal = 0;

    const std::vector<const Laid*>& controls = focusables(*group);
    if (focusGroup_.get() != group) focus(*group, nullptr);
    auto current = std::find_if(controls.begin(), controls.end(),
                                [&](const Laid* l) { return l->object == focused_.get(); });
    if (current == controls.end() && !controls.empty()) {
        SceneObject* first = controls.front()->object;
        // firstSelected counts only if it can take the focus now; otherwise the first control in
        // drawing order stays chosen. This also replaces a focused control that was hidden or
        // disabled.
        for (const Laid* l : controls) {
            if (l->object == group->firstSelected.get()) first = l->object;
        }
        focused_ = first;
        current =
            std::find_if(controls.begin(), controls.end(), [&](const Laid* l) { return l->object == first; });
    }

    if (current != controls.end()) {
        const Laid& at = **current;
        // On a slider, Left and Right change the value, so Up, Down and Tab are the ways to leave
        // it.
        Slider* slider = enabledOn<Slider>(*at.object);
        auto move = [&](Vec2 direction) {
            std::vector<std::pair<Vec2, const void*>> candidates;
            for (const Laid* l : controls) {
                if (l != &at) candidates.emplace_back(l->screen.center(), l);
            }
            // With nothing in that direction the focus stays; the arrows do not wrap around as Tab
            // does.
            if (auto* next =
                    static_cast<const Laid*>(nearestInDirection(candidates, at.screen.center(), direction)))
                focused_ = next->object;
        };
        auto cycle = [&](int by) {
            auto n = static_cast<long>(controls.size());
            // Adding n keeps the remainder from going negative: back from the first of 4 is (0 - 1
            // + 4) % 4 = 3, the last.
            long i = (std::distance(controls.begin(), current) + by + n) % n;
            focused_ = controls[static_cast<std::size_t>(i)]->object;
        };
        // Screen y points down.
        if (frame.isNav(NavKey::Up))
            move({0, -1});
        else if (frame.isNav(NavKey::Down))
            move({0, 1});
        else if (frame.isNav(NavKey::Left))
            slider ? slider->step(-1) : move({-1, 0});
        else if (frame.isNav(NavKey::Right))
            slider ? slider->step(1) : move({1, 0});
        else if (frame.isNav(NavKey::Next))
            cycle(1);
        else if (frame.isNav(NavKey::Previous))
            cycle(-1);
        else if (frame.isNav(NavKey::Submit)) {
            if (auto* b = enabledOn<Button>(*at.object)) {
                // As a tap would: the press effects run, then the click.
                b->pointerDown();
                b->pointerUp(true);
            }
        }
    }
    // A group that binds nothing to Escape leaves it in the frame. onCancel runs even when the
    // cancel button is not interactable and its click does nothing.
    if (frame.escape && (group->cancelButton || !group->onCancel.empty())) {
        frame.escape = false;
        if (Button* cancel = group->cancelButton.get()) cancel->click();
        invokeAll(group->onCancel);
    }
}

void UiSystem::drawFocus(Canvas& canvas) {
    FocusGroup* group = focusGroup_.get();
    SceneObject* control = focused_.get();
    if (!group || !control) return;
    const Laid* l = laidFor(control);
    if (!l) return;
    // The ring grows with the element, but is at least 2 pixels wide so that it stays visible at
    // small scales.
    float grow = 5 * l->pixelScale, width = std::max(2.0f, 3 * l->pixelScale);
    Rect r{l->screen.x - grow, l->screen.y - grow, l->screen.w + 2 * grow, l->screen.h + 2 * grow};
    float radius = std::min(r.h / 2, 18 * l->pixelScale);
    if (auto* img = enabledOn<Image>(*control)) {
        // Adding the gap keeps the ring's corners parallel to the image's: radius 12 at scale 1
        // gives 17.
        if (img->shape == ImageShape::Rounded) radius = img->cornerRadius * l->pixelScale + grow;
        if (img->shape == ImageShape::Ellipse) radius = std::min(r.w, r.h) / 2;
    }
    std::vector<Vec2>& pts = points_;
    // The outline comes centred on the origin and is moved into place below. Its radius may not
    // exceed half the shorter side.
    boxOutline({r.w, r.h}, std::min(radius, std::min(r.w, r.h) / 2), 6, pts);
    for (auto& p : pts)
        p += r.center();
    canvas.strokePolyline(pts, width, group->focusColor, true);
}

// Resetting takes a pass of its own, because a button may tint an image that comes later in the
// list, and a reset there would undo it. Starting from `color` each time keeps tints from piling
// up.
void UiSystem::applyTints() {
    for (auto& l : laid_) {
        if (auto* img = l.object->get<Image>()) img->drawColor_ = img->color;
    }
    for (auto& l : laid_) {
        if (auto* b = enabledOn<Button>(*l.object)) {
            if (Image* img = b->target()) img->drawColor_ = times(img->color, b->tint());
        }
        // The held colour replaces the image's instead of multiplying it, and wins over a button's
        // tint on the same object.
        if (auto* osb = enabledOn<OnScreenButton>(*l.object); osb && osb->held()) {
            if (auto* img = l.object->get<Image>()) img->drawColor_ = osb->heldColor;
        }
    }
}

namespace {

void imageOutline(const Image& img, Rect r, float pixelScale, std::vector<Vec2>& pts) {
    Vec2 c = r.center();
    switch (img.shape) {
    case ImageShape::Rectangle:
        boxOutline({r.w, r.h}, 0, 6, pts);
        break;
    case ImageShape::Rounded: {
        float radius = img.cornerRadius * pixelScale;
        // Each corner gets a quarter of a full circle's segments, and at least 3 so that small
        // ones still look round.
        boxOutline({r.w, r.h}, radius, std::max(3, segmentsForRadius(radius) / 4), pts);
        break;
    }
    case ImageShape::Ellipse:
        ellipseOutline({r.w / 2, r.h / 2}, segmentsForRadius(std::max(r.w, r.h) / 2), pts);
        break;
    }
    for (auto& p : pts)
        p += c;
}

// Cuts the outline down to the image's fill, in place.
void applyFill(const Image& img, std::vector<Vec2>& pts, Rect r) {
    float f = img.fillAmount;
    if (img.fillMethod == FillMethod::None || f >= 1) return;
    // Put this way round, the test also empties the image when the amount is not a number.
    if (!(f > 0)) {
        pts.clear();
        return;
    }
    switch (img.fillMethod) {
    case FillMethod::Horizontal:
        pts = clipConvex(pts, {1, 0}, r.x + f * r.w);
        break;
    case FillMethod::Vertical:
        // The limit is an upper one, so both sides are negated to keep the larger y, the bottom
        // part. With y 100, height 50 and fill 0.2, the cut is at 140 and 140 to 150 remains.
        pts = clipConvex(pts, {0, -1}, -(r.y + r.h - f * r.h));
        break;
    case FillMethod::Radial:
        // On screen y points down, so a growing angle turns clockwise; -90 degrees is the top.
        pts = sector(pts, r.center(), -90, 360 * f);
        break;
    case FillMethod::None:
        break;
    }
}

// Gives the largest centred rectangle with the picture's proportions: 100 by 50 in 200 by 200
// becomes 200 by 100, 50 down. An unknown picture size of zero leaves the rectangle whole.
Rect fitted(Rect r, Vec2 picture) {
    if (picture.x <= 0 || picture.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    float s = std::min(r.w / picture.x, r.h / picture.y);
    Vec2 size = picture * s;
    return {r.x + (r.w - size.x) / 2, r.y + (r.h - size.y) / 2, size.x, size.y};
}

void drawImage(const Image& img, Rect r, float pixelScale, Canvas& canvas, std::vector<Vec2>& pts) {
    Color c = img.drawColor();
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    // Fitting comes before the outline, since shape and fill are both measured on the fitted
    // rectangle.
    if (img.preserveAspect) {
        if (img.sprite) {
            r = fitted(r, {static_cast<float>(img.sprite->width), static_cast<float>(img.sprite->height)});
        } else if (!img.picture.empty()) {
            r = fitted(r, canvas.pictureSize(img.picture));
        }
    }
    imageOutline(img, r, pixelScale, pts);
    applyFill(img, pts, r);
    // Fewer than three points enclose no area, as after an empty fill.
    if (pts.size() < 3) return;
    if (img.sprite) {
        canvas.fillPicture(*img.sprite, pts, r, c);
    } else if (!img.picture.empty()) {
        canvas.fillPicture(img.picture, pts, r, c);
    } else {
        canvas.fillPolygon(pts, c);
    }
}

void drawSlider(const Slider& s, Rect r, Canvas& canvas, std::vector<Vec2>& pts) {
    float d = handleDiameter(r);
    if (d <= 0) return;
    float trackH = std::max(d * 0.3f, 2.0f);
    // The handle's centre keeps half a diameter from either end, the same travel Slider::dragTo
    // assumes.
    float left = r.x + d / 2, width = r.w - d;
    float cy = r.y + r.h / 2;
    float x = left + width * s.normalizedValue();
    auto bar = [&](float x0, float x1, Color c) {
        if (x1 - x0 < 1) return;
        boxOutline({x1 - x0, trackH}, trackH / 2, 4, pts);
        for (auto& p : pts)
            p += Vec2{(x0 + x1) / 2, cy};
        canvas.fillPolygon(pts, c);
    };
    float alpha = s.interactable ? 1.0f : 0.5f;
    Color track = s.trackColor, fill = s.fillColor, handle = s.handleColor;
    track.a *= alpha, fill.a *= alpha, handle.a *= alpha;
    bar(left, left + width, track);
    bar(left, x, fill);
    // The shadow sits 1.5 pixels lower, and the handle over it is a pixel smaller in radius, so a
    // soft rim shows.
    canvas.fillCircle({x, cy + 1.5f}, d / 2, Color{0, 0, 0, 0.25f * alpha});
    canvas.fillCircle({x, cy}, d / 2 - 1, handle);
}

// A text is laid out at the size its canvas gives it and drawn scaled by the scales of its element
// and those above it, which animations change from frame to frame.
void drawText(const Text& t, Rect r, float pixelScale, float ownScale, Canvas& canvas) {
    if (t.text.empty() || ownScale <= 0) return;
    // Takes the animated scales out again (the zero check above guards the division). With canvas
    // scale 1.5 and element scale 0.8, a 28 unit font is laid out at 42 pixels and drawn at 0.8,
    // so its layout size holds still during an animation.
    float laidScale = pixelScale / ownScale;
    TextStyle style;
    style.pixelSize = t.fontSize * laidScale;
    style.scale = ownScale;
    style.bold = t.bold;
    style.align = t.alignment;
    style.wrap = t.wrap;
    style.fontPath = t.font;
    if (t.shrinkToFit && !t.wrap && r.w > 0) {
        // The rectangle is already scaled, so the measured width must be too. A 300 pixel line in
        // 240 pixels gets 0.8 of its size.
        float width = canvas.measureText(t.text, style).x * ownScale;
        if (width > r.w) style.pixelSize *= r.w / width;
    }
    if (t.shadowColor.a > 0) {
        style.color = t.shadowColor;
        // The offset has y up and the screen y down, hence the minus: the default (2, -2) falls to
        // the right and below.
        Rect shadow{r.x + t.shadowOffset.x * pixelScale, r.y - t.shadowOffset.y * pixelScale, r.w, r.h};
        canvas.drawText(t.text, shadow, style);
    }
    style.color = t.color;
    if (t.outlineColor.a > 0) {
        // The outline is set after the shadow was drawn, so the shadow has none. Rounding to at
        // least one pixel keeps a thin outline from vanishing.
        style.outline = std::max(1, static_cast<int>(std::lround(t.outlineWidth * laidScale)));
        style.outlineColor = t.outlineColor;
    }
    canvas.drawText(t.text, r, style);
}

} // namespace

void UiSystem::drawElement(const Laid& l, Canvas& canvas) {
    if (auto* img = enabledOn<Image>(*l.object)) drawImage(*img, l.screen, l.pixelScale, canvas, points_);
    if (auto* s = enabledOn<Slider>(*l.object)) drawSlider(*s, l.screen, canvas, points_);
    for (auto& c : l.object->components()) {
        // UiGraphic is no component type itself, so a cast finds the components that also derive
        // from it; an object may have several.
        auto* graphic = dynamic_cast<const UiGraphic*>(c.get());
        if (graphic && c->enabled()) graphic->drawUi(canvas, l.screen, l.pixelScale);
    }
    if (auto* t = enabledOn<Text>(*l.object)) drawText(*t, l.screen, l.pixelScale, l.ownScale, canvas);
}

void UiSystem::draw(Scene& scene, Canvas& canvas) {
    screen_ = {static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
    layout(scene);
    // Tints need the fresh list and must be set before drawing, which reads the colours they
    // leave.
    applyTints();
    for (auto& l : laid_)
        drawElement(l, canvas);
    // The ring goes over the elements of every canvas, labels over the ring, and a cover over
    // everything.
    drawFocus(canvas);
    for (auto& label : labels_)
        canvas.drawText(label.text, label.rect, label.style);
    if (ScreenCover* cover = activeCover()) cover->draw(canvas);
}

TextStyle UiSystem::defaultLabelStyle() {
    TextStyle s;
    s.pixelSize = 16;
    s.color = {1, 1, 1, 1};
    s.align = TextAlign::UpperLeft;
    return s;
}

// This only queues the label, in screen pixels, for draw to paint. handleInput empties the queue,
// so a lasting label is added again after each call of it.
void UiSystem::label(Rect rect, std::string text, TextStyle style) {
    labels_.push_back({rect, std::move(text), std::move(style)});
}

} // namespace platform
