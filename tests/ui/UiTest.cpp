// The user-interface toolkit driven through the scripted pointer, drawn off-screen.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/PresentedGame.h"

using namespace platform;
using namespace testing_support;

namespace {

// The test frame is 640 x 360: half the 1280 x 720 reference, so one reference unit is half a pixel.
struct Ui : PresentedGame {
    // The base class is constructed before this initialiser runs, so the engine already has a
    // scene to create the canvas in.
    SceneObject& canvas = scene().createObject("Canvas");
    Ui() { canvas.add<UiCanvas>(); }

    // An element of `size` reference units whose centre is `at` reference units from the lower left.
    SceneObject& element(const char* name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
        // Without a parent the element hangs on the canvas. With `at` {200, 200} and `size` {160,
        // 80} it covers x 120 to 280 and y 160 to 240 in reference units.
        auto& o = scene().createObject(name, parent ? parent : &canvas);
        auto& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.position = at;
        r.size = size;
        return o;
    }
    // Reference y runs up while pixel rows run down, so {200, 200} becomes pixel (100, 260).
    Vec2 pixel(Vec2 reference) const { return {reference.x / 2, 360 - reference.y / 2}; }
};

// Counts the operations a scene file would bind.
class Counter : public Behaviour<Counter> {
public:
    // Bound calls spell the type name and the operation together, as in "Counter.Bump".
    static constexpr const char* kTypeName = "Counter";
    static void describe(Describe<Counter>& d) {
        d.operation("Bump", &Counter::Bump).operation("Take", &Counter::Take);
    }
    int bumps = 0;
    std::vector<float> values;
    void Bump() { ++bumps; }
    void Take(float v) { values.push_back(v); }
};

// Sets no argument of its own; an operation such as Take gets its value from the control that
// reports.
OperationCall callTo(SceneObject& target, const char* op) {
    OperationCall c;
    c.target = &target;
    c.operation = op;
    return c;
}

TEST(Ui, AClickCallsTheBoundOperationAndTheCodeHandlerOnce) {
    Ui ui;
    auto& counter = ui.scene().createObject("counter").add<Counter>();
    auto& b = ui.element("Play", {200, 200}, {160, 80}).add<Button>();
    b.onClick.push_back(callTo(counter.object(), "Counter.Bump"));
    int clicks = 0;
    // The id is the handle for removing this one handler. Removal leaves `onClick` alone, so the
    // second click raises `bumps` to 2 while `clicks` stays at 1.
    int id = b.clicked.add([&] { ++clicks; });
    ui.script().click(ui.pixel({200, 200}));
    ui.frames(3);
    EXPECT_EQ(counter.bumps, 1);
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(b.clicked.remove(id));
    ui.script().click(ui.pixel({200, 200}));
    ui.frames(2);
    EXPECT_EQ(counter.bumps, 2);
    EXPECT_EQ(clicks, 1) << "a removed handler is not called";
}

TEST(Ui, PressReleaseAndClickFollowThePointerAndTheInteractableFlag) {
    Ui ui;
    auto& b = ui.element("Gas", {200, 200}, {100, 100}).add<Button>();
    std::vector<std::string> events;
    b.pressedDown.add([&] { events.push_back("press"); });
    b.released.add([&] { events.push_back("release"); });
    b.clicked.add([&] { events.push_back("click"); });

    ui.script().pointerDown(ui.pixel({200, 200}));
    ui.frames(1);
    EXPECT_TRUE(b.isPressed());
    // The button spans 150 to 250 in reference units, so {600, 600} is well outside it. Letting go
    // there still reports the release, but no click.
    ui.script().touchMove(kMouseTouchId, ui.pixel({600, 600})); // dragged off before letting go
    ui.script().pointerUp();
    ui.frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));

    b.interactable = false;
    // The event list is not cleared, so a size that stays at 2 shows that this click added
    // nothing.
    ui.script().click(ui.pixel({200, 200}));
    ui.frames(2);
    EXPECT_EQ(events.size(), 2u) << "nothing while not interactable";

    b.interactable = true;
    b.object().setActive(false);
    ui.script().click(ui.pixel({200, 200}));
    ui.frames(2);
    EXPECT_EQ(events.size(), 2u) << "nothing while hidden";
}

TEST(Ui, OnlyTheTopmostElementTakesThePointer) {
    Ui ui;
    // Under spans x 100 to 300 and the later Panel 200 to 300. The click at x 260 hits both and
    // the panel takes it; the one at x 120 reaches only Under.
    auto& under = ui.element("Under", {200, 200}, {200, 200}).add<Button>();
    auto& panel = ui.element("Panel", {250, 200}, {100, 200});
    panel.add<Image>(); // a panel blocks what lies beneath it
    int underClicks = 0;
    under.clicked.add([&] { ++underClicks; });
    ui.script().click(ui.pixel({260, 200}));
    ui.frames(2);
    EXPECT_EQ(underClicks, 0);
    ui.script().click(ui.pixel({120, 200}));
    ui.frames(2);
    EXPECT_EQ(underClicks, 1);
}

TEST(Ui, OnScreenButtonsHoldTheirNamedInputPerTouchAndLightUp) {
    Ui ui;
    auto& brake = ui.element("Brake", {150, 150}, {200, 200});
    brake.add<OnScreenButton>().button = "Brake";
    auto& img = brake.add<Image>();
    // The shape also limits where a touch counts. The point {60, 60} used below lies inside the 50
    // to 250 square, but about 127 units from the centre, beyond the radius of 100.
    img.shape = ImageShape::Ellipse;
    img.color = {0, 0, 0, 0.35f};
    auto& gas = ui.element("Gas", {1100, 150}, {200, 200});
    gas.add<OnScreenButton>().button = "Jump";

    ui.script().touchDown(1, ui.pixel({150, 150}));
    ui.script().touchDown(2, ui.pixel({1100, 150}));
    ui.frames(1);
    EXPECT_TRUE(ui.input().held("Brake"));
    EXPECT_TRUE(ui.input().pressed("Jump"));
    Pixels px = ui.draw();
    // Pixel (75, 285) is the brake's centre, {150, 150} in reference units. The image's own colour
    // is black, so it contributes no red itself.
    EXPECT_GT(px.at(75, 285).r, 0.5f) << "lit while held";

    ui.script().touchMove(1, ui.pixel({60, 60})); // into the corner outside the round button
    ui.frames(1);
    EXPECT_FALSE(ui.input().held("Brake"));
    // The second finger never moved, so losing the brake must not disturb it. `pressed` holds only
    // for the frame in which the hold begins, while `held` lasts until the touch ends.
    EXPECT_TRUE(ui.input().held("Jump"));
    EXPECT_FALSE(ui.input().pressed("Jump"));
    ui.script().touchUp(2);
    ui.frames(1);
    EXPECT_FALSE(ui.input().held("Jump"));

    // While a menu is shown the on-screen controls beneath it hold nothing, as the keys do not.
    ui.element("Pause", {640, 500}, {300, 200}).add<FocusGroup>();
    ui.script().touchDown(3, ui.pixel({1100, 150}));
    ui.frames(1);
    EXPECT_FALSE(ui.input().held("Jump"));
}

TEST(Ui, WithoutAMenuEscapeAndEnterClickTheButtonsMarkedForThemAndNothingElse) {
    Ui ui;
    auto& pause = ui.element("PauseButton", {60, 660}, {80, 80});
    // Each button carries its own counter on the same object, so the three totals tell which
    // button a key reached.
    auto& pauses = pause.add<Counter>();
    auto& pauseButton = pause.add<Button>();
    pauseButton.escapeKey = true;
    pauseButton.onClick.push_back(callTo(pause, "Counter.Bump"));
    auto& hint = ui.element("GotIt", {640, 500}, {200, 60});
    auto& hints = hint.add<Counter>();
    auto& hintButton = hint.add<Button>();
    hintButton.submitKey = true;
    hintButton.onClick.push_back(callTo(hint, "Counter.Bump"));
    auto& plain = ui.element("Plain", {640, 300}, {200, 60});
    auto& plains = plain.add<Counter>();
    plain.add<Button>().onClick.push_back(callTo(plain, "Counter.Bump"));

    ui.script().pressEscape();
    ui.frames(1);
    EXPECT_EQ(pauses.bumps, 1);
    EXPECT_EQ(hints.bumps, 0);
    ui.script().navigate(NavKey::Submit);
    ui.frames(1);
    EXPECT_EQ(hints.bumps, 1);
    EXPECT_EQ(pauses.bumps, 1);
    EXPECT_EQ(plains.bumps, 0) << "an unmarked button takes no key without a menu";

    // A hidden button takes no key; with a menu shown, the menu has the keys.
    hint.setActive(false);
    ui.script().navigate(NavKey::Submit);
    ui.frames(1);
    EXPECT_EQ(hints.bumps, 1);
    hint.setActive(true);
    // A FocusGroup without any controls in it is enough to count as a shown menu.
    ui.element("Menu", {640, 400}, {300, 200}).add<FocusGroup>();
    // Both keys go in before a single frame, and both marked buttons are visible and active, so
    // only the menu can keep their counts at 1.
    ui.script().navigate(NavKey::Submit);
    ui.script().pressEscape();
    ui.frames(1);
    EXPECT_EQ(hints.bumps, 1);
    EXPECT_EQ(pauses.bumps, 1);
}

TEST(Ui, SlidersReportChangesByDragAndByCode) {
    Ui ui;
    auto& counter = ui.scene().createObject("counter").add<Counter>();
    auto& s = ui.element("Zoom", {640, 360}, {400, 40}).add<Slider>();
    s.minValue = 9;
    s.maxValue = 25;
    // The starting value is assigned directly, before any handler is bound, so setting 17 again
    // below is no change.
    s.value = 17;
    OperationCall take = callTo(counter.object(), "Counter.Take");
    s.onValueChanged.push_back(take);
    std::vector<float> seen;
    s.valueChanged.add([&](float v) { seen.push_back(v); });

    s.setValue(17);
    EXPECT_TRUE(seen.empty()) << "no change, no report";
    // Values are clamped to the range, so 40 is stored and reported as 25, the first entry in
    // `seen`.
    s.setValue(40);
    EXPECT_EQ(s.value, 25);
    // The handle travels between x 460 and 820 (reference), inset by half its 40-unit diameter.
    ui.script().pointerDown(ui.pixel({460, 360}));
    ui.frames(1);
    // x 640 is halfway along the 360 units of travel: 9 + 0.5 * (25 - 9) = 17. Pressing at 460
    // gave the minimum, 9, and letting go reports nothing more.
    ui.script().touchMove(kMouseTouchId, ui.pixel({640, 360}));
    ui.frames(1);
    ui.script().pointerUp();
    ui.frames(1);
    EXPECT_EQ(seen, (std::vector<float>{25, 9, 17}));
    EXPECT_EQ(counter.values, seen) << "the bound operation gets the new value";
    s.wholeNumbers = true;
    // Whole numbers are rounded to the nearest, not cut off: 12.6 gives 13, not 12.
    s.setValue(12.6f);
    EXPECT_EQ(s.value, 13);
}

TEST(Ui, RussianTextRendersAndScaledElementsShrinkAboutTheirPivot) {
    Ui ui;
    auto& label = ui.element("Title", {640, 360}, {600, 120});
    auto& t = label.add<Text>();
    t.text = "Новая игра";
    t.fontSize = 64;
    t.bold = true;
    t.color = {1, 0, 0, 1};
    Pixels px = ui.draw();
    int red = 0;
    // These bounds are the label's rectangle in pixels: 300 x 60 around (320, 180). Each
    // comparison adds 0 or 1, and the 0.3 tolerance lets in slightly blended glyph edges.
    for (int y = 150; y < 210; ++y)
        for (int x = 170; x < 470; ++x)
            red += px.distance(x, y, {1, 0, 0, 1}) < 0.3f;
    EXPECT_GT(red, 300) << "the Cyrillic glyphs are drawn";
    EXPECT_GT(ui.renderer().canvas().measureText(t.text, {}).x, 0);

    label.setLocalScale({0.5f, 0.5f, 1});
    // Draws again after the scale change, before the rectangle is read. The 600 reference units
    // are 300 pixels, halved by the scale to 150, and the centre stays at x 320.
    ui.draw();
    Rect r = label.get<UiRect>()->screenRect();
    EXPECT_NEAR(r.w, 150, 0.01);
    EXPECT_NEAR(r.center().x, 320, 0.01);
}

TEST(Ui, AnOutlinedTextReadsOverAnyBackground) {
    // White letters on a white panel: only the outline can make them visible.
    Ui ui;
    auto& panel = ui.element("Panel", {640, 360}, {600, 160});
    panel.add<Image>().color = {1, 1, 1, 1};
    auto& label = ui.element("Score", {640, 360}, {600, 160});
    auto& t = label.add<Text>();
    t.text = "1234";
    t.fontSize = 64;
    t.bold = true;
    t.color = {1, 1, 1, 1};
    // Counts pixels near the outline colour within the label's 300 x 80 pixel area. The first call
    // must give 0, so that whatever later calls find comes from the outline.
    auto darkPixels = [&] {
        Pixels px = ui.draw();
        int dark = 0;
        for (int y = 140; y < 220; ++y)
            for (int x = 170; x < 470; ++x)
                dark += px.distance(x, y, {0.13f, 0.14f, 0.16f, 1}) < 0.3f;
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0);
    t.outlineColor = {0.13f, 0.14f, 0.16f, 1};
    int outlined = darkPixels();
    EXPECT_GT(outlined, 200) << "a ring around each glyph";
    t.outlineWidth = 4;
    // Compares with the earlier count rather than a fixed number: if the first outline covered 300
    // pixels, the wider one must cover more than 450.
    EXPECT_GT(darkPixels(), outlined * 3 / 2) << "a wider outline covers more";
}

TEST(Ui, AShrinkingTextStaysInsideItsRectangle) {
    // A caption too long for its button: drawn smaller, not past the button's edges.
    Ui ui;
    auto& label = ui.element("Caption", {640, 360}, {200, 60});
    auto& t = label.add<Text>();
    t.text = "A caption much longer than its button";
    t.fontSize = 28;
    t.color = {1, 0, 0, 1};
    // The label is 100 x 30 pixels around (320, 180), so columns 270 to 369 are inside. The rows
    // scanned reach a few pixels above and below it.
    auto inkOutside = [&] {
        Pixels px = ui.draw();
        int outside = 0, inside = 0;
        for (int y = 160; y < 200; ++y)
            for (int x = 0; x < 640; ++x) {
                bool ink = px.distance(x, y, {1, 0, 0, 1}) < 0.5f;
                (x < 270 || x >= 370 ? outside : inside) += ink;
            }
        // Without this check, a caption that was not drawn at all would pass as having no ink
        // outside.
        EXPECT_GT(inside, 0);
        return outside;
    };
    EXPECT_GT(inkOutside(), 0) << "the plain text runs past the rectangle";
    t.shrinkToFit = true;
    EXPECT_EQ(inkOutside(), 0);
}

TEST(Ui, ImagesFillByTheirAmount) {
    Ui ui;
    auto& o = ui.element("Reload", {640, 360}, {200, 200});
    auto& img = o.add<Image>();
    img.color = {0, 0, 1, 1};
    img.fillMethod = FillMethod::Radial;
    // The image covers pixels 270 to 370 by 130 to 230 with its centre at (320, 180), so (340,
    // 160) lies in the filled quarter, while (300, 160) and (340, 200) lie in the quarters beside
    // it.
    img.fillAmount = 0.25f; // the top right quarter, clockwise from the top
    Pixels px = ui.draw();
    EXPECT_LT(px.distance(340, 160, {0, 0, 1, 1}), 0.05f);
    EXPECT_GT(px.distance(300, 160, {0, 0, 1, 1}), 0.3f);
    EXPECT_GT(px.distance(340, 200, {0, 0, 1, 1}), 0.3f);
    img.fillMethod = FillMethod::Horizontal;
    // Horizontal filling starts at the left, so half covers x 270 to 320: pixel 300 is blue and
    // 340 is not.
    img.fillAmount = 0.5f;
    px = ui.draw();
    EXPECT_LT(px.distance(300, 180, {0, 0, 1, 1}), 0.05f);
    EXPECT_GT(px.distance(340, 180, {0, 0, 1, 1}), 0.3f);
    // Zero must draw nothing, even at the pixel that was filled a moment ago.
    img.fillAmount = 0;
    px = ui.draw();
    EXPECT_GT(px.distance(300, 180, {0, 0, 1, 1}), 0.3f);
}

TEST(Ui, ImmediateLabelsShowForTheFrameThatAskedForThem) {
    Ui ui;
    ui.ui().label({5, 5, 500, 500}, "FPS: 60.0");
    // Scans only the upper left part of the label's rectangle, where the text starts. The second
    // call also proves that the background alone never passes the 0.9 threshold.
    auto hasText = [](const Pixels& px) {
        for (int y = 5; y < 30; ++y)
            for (int x = 5; x < 120; ++x)
                if (px.at(x, y).r > 0.9f) return true;
        return false;
    };
    EXPECT_TRUE(hasText(ui.draw()));
    // One frame passes without a new request, which is what drops the label.
    ui.frames(1);
    EXPECT_FALSE(hasText(ui.draw()));
}

TEST(Ui, AnchorsPlaceElementsAtTheScreensEdgesAtAnySize) {
    // 640 x 360 keeps the reference's 16:9 shape and 800 x 600 does not, so the expected scale is
    // asked of the canvas instead of being written down.
    for (auto [w, h] : {std::pair{640, 360}, std::pair{800, 600}}) {
        PresentedGame game(w, h);
        auto& canvas = game.scene().createObject("Canvas");
        canvas.add<UiCanvas>();
        auto& o = game.scene().createObject("Gas", &canvas);
        auto& r = o.add<UiRect>();
        // With the pivot on the same corner as the anchors, `position` is the gap between the two
        // corners. At 640 x 360 the scale is one half, so the right edge falls at 640 - 10 = 630
        // and the width is 50.
        r.anchorMin = r.anchorMax = r.pivot = {1, 0}; // bottom right corner
        r.position = {-20, 20};
        r.size = {100, 100};
        game.frames(1);
        float s = canvas.get<UiCanvas>()->scaleFor({float(w), float(h)});
        Rect sr = r.screenRect();
        EXPECT_NEAR(sr.x + sr.w, w - 20 * s, 0.01) << w;
        // Screen y grows downwards, so the element's bottom edge is y + h, and a position 20 units
        // up is subtracted from the height.
        EXPECT_NEAR(sr.y + sr.h, h - 20 * s, 0.01) << w;
        EXPECT_NEAR(sr.w, 100 * s, 0.01) << w;
    }
}

} // namespace
