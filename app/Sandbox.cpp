/*
 * Builds a small playable scene entirely in code: camera, background, ground, a crate, a jointed
 * figure and a touch interface. buildSandbox() is the entry point and calls the helpers, which
 * share nothing but the scene they add to. Sorting orders tie the separate pieces together: clouds
 * at -60, hills at -50 and -40, ground layers from 0 to 3, the crate from 4 to 6 and the figure at
 * 10. A new piece has to find its place in that range.
 */
#include "app/Sandbox.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sprite.h"
#include "platform/render/Vignette.h"
#include "platform/terrain/GroundMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace ragride {

using namespace platform;

namespace {

const Color kBone = Color::rgb(0x222428);

void addMesh(Scene& scene, const char* name, const MeshData& data, Color color, int order) {
    auto& o = scene.createObject(name);
    auto& mesh = o.add<Mesh>();
    mesh.vertices = data.vertices;
    mesh.triangles = data.triangles;
    auto& r = o.add<MeshRenderer>();
    r.color = color;
    r.sortingOrder = order;
}

// A band of hills that repeats every `width` units: a sum of waves that each fit the width.
void addHills(Scene& scene, const char* name, float width, float base, float height, float phase, Color color,
              int order) {
    auto& o = scene.createObject(name);
    auto& mesh = o.add<Mesh>();
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        float x = width * static_cast<float>(i) / steps;
        // The angle makes one full turn over the width, and the waves use 1, 2 and 3 times it, so
        // the heights at both ends agree and the copies join without a step. The weights 0.55, 0.3
        // and 0.15 add up to 1, which keeps y within base plus or minus height: for the far hills,
        // between 0.3 and 6.7.
        float a = 2 * kPi * x / width;
        float y = base + height * (0.55f * std::sin(a + phase) + 0.3f * std::sin(2 * a + 2 * phase + 1) +
                                   0.15f * std::sin(3 * a + 0.5f));
        mesh.vertices.push_back({x, y});
        mesh.vertices.push_back({x, -30});
    }
    for (int i = 0; i < steps; ++i) {
        int t = 2 * i;
        // Each column adds a top vertex and then a bottom one, so column i starts at index 2i. The
        // first strip is the triangles 0, 1, 2 and 2, 1, 3. The vertex loop runs one step further
        // than this one to give the last strip its right side.
        mesh.triangles.insert(mesh.triangles.end(), {t, t + 1, t + 2, t + 2, t + 1, t + 3});
    }
    auto& r = o.add<MeshRenderer>();
    r.color = color;
    r.sortingOrder = order;
    r.repeat = true;
}

// One object carries four overlapping circles, and `size` scales both their offsets and their
// widths. At 1.2 the first puff is 2 x 0.55 x 1.2 = 1.32 wide and sits 1.08 to the left.
void addCloud(Scene& scene, Vec2 at, float size) {
    auto& o = scene.createObject("Cloud");
    o.setPosition({at.x, at.y, 0});
    const Vec2 puffs[] = {{-0.9f, 0}, {0, 0.35f}, {0.9f, 0.05f}, {0.2f, -0.15f}};
    const float radii[] = {0.55f, 0.8f, 0.6f, 0.6f};
    for (int i = 0; i < 4; ++i) {
        auto& s = o.add<Sprite>();
        s.shape = SpriteShape::Circle;
        s.size = {2 * radii[i] * size, 2 * radii[i] * size};
        s.offset = puffs[i] * size;
        s.color = {1, 1, 1, 1};
        s.sortingOrder = -60;
    }
}

// One bone of the figure: a body with a capsule (or, for the head, a circle) and its sprite, placed
// relative to `placeFrom` and hinged to the body of `hingeTo` at `joint` (in the bone's own frame).
// Bodies sit side by side under the figure; the nesting only places them.
SceneObject& bone(Scene& scene, SceneObject& figure, SceneObject& placeFrom, SceneObject* hingeTo,
                  const char* name, Vec2 at, float rotation, Vec2 size, Vec2 joint = {}, float lower = 0,
                  float upper = 0, bool head = false) {
    // Position and rotation are set while the bone is still a child of `placeFrom`, because they
    // are given in that object's frame. Only then does it move under the figure.
    auto& o = scene.createObject(name, &placeFrom);
    o.setLocalPosition({at.x, at.y, 0});
    o.setLocalRotation(rotation);
    o.setParent(&figure, true);
    // Physics reads the fields when the components are created: that waits for the activation.
    o.setActive(false);
    auto& s = o.add<Sprite>();
    s.shape = head ? SpriteShape::Circle : SpriteShape::Capsule;
    s.size = size;
    s.color = kBone;
    s.sortingOrder = 10;
    s.spriteName = head ? "Head" : name;
    o.add<RigidBody>().mass = head ? 0.6f : 0.4f;
    if (head) {
        o.add<CircleCollider>().radius = size.x / 2;
    } else {
        o.add<CapsuleCollider>().size = size;
    }
    // The first bone has nothing to hang from and gets no hinge. For the others, `hingeTo` must
    // already have its body, so bones are built from the spine outwards.
    if (hingeTo) {
        auto& hinge = o.add<HingeJoint>();
        hinge.connectedBody = hingeTo->get<RigidBody>();
        hinge.anchor = joint;
        hinge.useLimits = true;
        hinge.lowerAngle = lower;
        hinge.upperAngle = upper;
    }
    // Comes after the last field of the body, collider and hinge is set; a value changed later may
    // miss the creation of the physics objects.
    o.setActive(true);
    return o;
}

// A stick figure caught mid-tumble, limbs spread; it falls and crumples on the ground.
void addStickFigure(Scene& scene, Vec2 at) {
    auto& figure = scene.createObject("Stickman");
    // An empty object that serves as the figure's starting frame: its position and tilt of -18
    // reach the spine directly and the other bones through the spine.
    auto& pose = scene.createObject("Pose", &figure);
    pose.setPosition({at.x, at.y, 0});
    pose.setRotation(-18);
    Vec2 limb{0.24f, 1.0f};
    Vec2 top{0, 0.45f};
    auto& spine = bone(scene, figure, pose, nullptr, "spine1", {0, 0}, 0, {0.3f, 1.7f});
    // The hinge sits at the lowest point of the head, whose radius is 0.39. That is 1.35 - 0.39 =
    // 0.96 above the spine's centre, just over the capsule's end at 0.85.
    bone(scene, figure, spine, &spine, "Head", {0, 1.35f}, 0, {0.78f, 0.78f}, {0, -0.39f}, -40, 40, true);
    // Hangs a two-part limb from a point on the spine. Bones are placed by their centres but turn
    // about a point 0.45 above it, so each centre is set 0.45 from the joint along the bone's
    // rotated direction. The lower part does the same from the upper one's far end, with `b`
    // measured relative to the upper part. Changing the 0.45 in `top` alone would pull the joints
    // apart.
    auto limbPair = [&](const char* upper, const char* lower, Vec2 joint, float a, float b) {
        auto& u = bone(scene, figure, spine, &spine, upper, joint + Vec2{0, -0.45f}.rotated(a), a, limb, top,
                       -150, 150);
        bone(scene, figure, u, &u, lower, Vec2{0, -0.45f} + Vec2{0, -0.45f}.rotated(b), b, limb, top, -140,
             10);
    };
    // Angles add up along the chain: this arm starts at -18 + 125 = 107 and its hand at 107 + 35 =
    // 142.
    limbPair("arm_l", "hand_l", {0, 0.7f}, 125, 35);
    limbPair("arm_r", "hand_r", {0, 0.7f}, -100, -50);
    limbPair("leg_l", "foot_l", {0, -0.75f}, 35, -60);
    limbPair("leg_r", "foot_r", {0, -0.75f}, -25, 40);
}

// Height of a polyline at x, which needs its points in ascending x. Between (0, 1) and (4, 3), x =
// 3 is 0.75 of the way and gives 2.5. Past the last point the last height holds, and an empty line
// gives 0.
float surfaceHeight(const std::vector<Vec2>& surface, float x) {
    for (std::size_t i = 1; i < surface.size(); ++i) {
        if (surface[i].x >= x) {
            Vec2 a = surface[i - 1], b = surface[i];
            // Two points at the same x would divide by zero, so the first one's height is taken
            // instead.
            return lerp(a.y, b.y, b.x > a.x ? (x - a.x) / (b.x - a.x) : 0);
        }
    }
    return surface.empty() ? 0 : surface.back().y;
}

// The crate is scenery: sprites and smoke with no body or collider, so the figure cannot rest on
// it. `at` is its centre.
void addCrate(Scene& scene, Vec2 at) {
    auto& o = scene.createObject("TNT");
    o.setPosition({at.x, at.y, 0});
    o.setRotation(4);
    auto& box = o.add<Sprite>();
    box.size = {1.6f, 1.6f};
    box.cornerRadius = 0.08f;
    box.color = Color::rgb(0xC8262B);
    box.sortingOrder = 5;
    auto& band = o.add<Sprite>();
    band.size = {1.6f, 0.42f};
    band.color = Color::rgb(0xF4F1E8);
    band.sortingOrder = 6;
    auto& smoke = o.add<ParticleEmitter>();
    smoke.burst = 0;
    smoke.rate = 5;
    smoke.direction = 90;
    smoke.spread = 40;
    smoke.speed = 1.2f;
    smoke.gravity = -0.4f;
    smoke.lifetime = 2.5f;
    smoke.size = 0.4f;
    smoke.endSize = 1.3f;
    smoke.color = Color::rgb(0x8A8A8A, 0.5f);
    // The end colour differs from the start only in its alpha, so a puff fades out instead of
    // vanishing at half strength.
    smoke.endColor = Color::rgb(0x8A8A8A, 0);
    smoke.sortingOrder = 4;
}

SceneObject& uiElement(Scene& scene, SceneObject& parent, const char* name, Vec2 anchor, Vec2 position,
                       Vec2 size) {
    auto& o = scene.createObject(name, &parent);
    auto& r = o.add<UiRect>();
    // One value serves as anchor and pivot, so `position` is the distance between matching points
    // of element and parent. The menu's {0, 1} with {24, -22} puts its top left corner 24 right of
    // and 22 below the canvas's top left corner.
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.position = position;
    r.size = size;
    return o;
}

// Returns the text so that the caller can set what is not a parameter, such as the shadow or the
// alignment.
Text& label(SceneObject& o, const char* text, float size, bool bold, Color color) {
    auto& t = o.add<Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = color;
    return t;
}

// Adds the rectangle itself, so it is meant for a plain new object and not for one from
// uiElement(), which already has one. Anchors in opposite corners with zero size make it follow
// the parent's size.
void fillParent(SceneObject& o) {
    auto& r = o.add<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
}

// A large round translucent button that holds one of the input's named buttons.
void addDriveButton(Scene& scene, SceneObject& canvas, const char* input, const char* glyph, Vec2 anchor,
                    Vec2 position, float size) {
    auto& o = uiElement(scene, canvas, input, anchor, position, {size, size});
    auto& img = o.add<Image>();
    img.shape = ImageShape::Ellipse;
    img.color = {0, 0, 0, 0.35f};
    auto& b = o.add<OnScreenButton>();
    // `input` is both the object's name and the button it holds, so it must match the name the
    // controls read.
    b.button = input;
    b.heldColor = {1, 1, 1, 0.4f};
    auto& g = scene.createObject("Glyph", &o);
    fillParent(g);
    label(g, glyph, size * 0.36f, true, {1, 1, 1, 0.95f});
}

void addInterface(Scene& scene) {
    auto& canvas = scene.createObject("Canvas");
    canvas.add<UiCanvas>();
    Color shadow{0, 0, 0, 0.3f};

    auto& score = uiElement(scene, canvas, "Score", {0.5f, 1}, {0, -14}, {500, 64});
    label(score, "0", 50, true, {1, 1, 1, 1}).shadowColor = shadow;
    auto& counters = uiElement(scene, canvas, "Counters", {0.5f, 1}, {0, -80}, {700, 30});
    label(counters, "Hits 0   Fractures 0   Parts 0 (0 parts)   Air 0 (0 sec.)", 20, false, {1, 1, 1, 1})
        .shadowColor = shadow;
    auto& total = uiElement(scene, canvas, "Total", {1, 1}, {-28, -20}, {320, 44});
    auto& t = label(total, "12 345", 30, true, {1, 1, 1, 1});
    t.alignment = TextAlign::MiddleRight;
    t.shadowColor = shadow;

    // The menu button: a light rounded panel with dark text; a click shows or hides the hint.
    auto& menu = uiElement(scene, canvas, "Menu", {0, 1}, {24, -22}, {170, 58});
    auto& panel = menu.add<Image>();
    panel.shape = ImageShape::Rounded;
    panel.cornerRadius = 16;
    panel.color = {1, 1, 1, 0.92f};
    auto& button = menu.add<Button>();
    auto& caption = scene.createObject("Caption", &menu);
    fillParent(caption);
    label(caption, "Меню", 26, true, Color::rgb(0x222428));

    auto& hint = uiElement(scene, canvas, "Hint", {0.5f, 0}, {0, 40}, {760, 50});
    label(hint, "Песочница: удерживайте кнопки, чтобы ехать", 24, false, {1, 1, 1, 1}).shadowColor = shadow;
    // The handler outlives this function and may run when the hint is gone, so it holds a
    // reference it can test rather than a bare pointer.
    Ref<SceneObject> hintRef(&hint);
    button.clicked.add([hintRef] {
        if (SceneObject* h = hintRef.get()) h->setActive(!h->activeSelf());
    });

    // The buttons are stacked in pairs, and sizes and offsets depend on each other: Brake ends at
    // 36 + 170 = 206 with Turn starting at 230, and Jump ends at 236 with Boom starting at 260.
    // Both gaps are 24.
    addDriveButton(scene, canvas, "Brake", "◀", {0, 0}, {40, 36}, 170);
    addDriveButton(scene, canvas, "Turn", "↻", {0, 0}, {64, 230}, 122);
    addDriveButton(scene, canvas, "Jump", "▶", {1, 0}, {-40, 36}, 200);
    addDriveButton(scene, canvas, "Boom", "✸", {1, 0}, {-80, 260}, 130);
}

} // namespace

void buildSandbox(Scene& scene) {
    auto& cam = scene.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.setPosition({4, 5.5f, -10});
    // Centred on y = 5.5, the view spans -3.5 to 14.5, which takes in the ground as well as the
    // clouds at 12 and 13.6.
    cam.add<Camera>().halfHeight = 9;
    cam.add<Vignette>();

    // The two bands have widths without a common divisor, 46 and 29, so together they repeat only
    // after 46 x 29 = 1334 units.
    addHills(scene, "FarHills", 46, 3.5f, 3.2f, 0.4f, Color::rgb(0x9CC5B0), -50);
    addHills(scene, "NearHills", 29, 1.2f, 2.2f, 2.1f, Color::rgb(0x7FB39A), -40);
    addCloud(scene, {-4.5f, 13.6f}, 1.2f);
    addCloud(scene, {13, 12}, 1.0f);

    GroundShape shape;
    shape.points = {{-40, 1},   {-22, 0.4f}, {-10, -0.3f}, {-2, 0},    {6, 0.4f},
                    {13, 2.4f}, {19, 1.3f},  {28, 0},      {44, 1.6f}, {70, 0.4f}};
    shape.grassHeight = 0.3f;
    GroundMeshes ground = buildGroundMeshes(shape);
    addMesh(scene, "GroundBody", ground.body, Color::rgb(0x7A5230), 0);
    // The ground's collider: the surface, closed under the body.
    std::vector<Vec2> outline = smoothSurface(shape);
    // The surface runs left to right, so the right bottom corner must come first and the left one
    // second; swapped, the outline would cross itself.
    outline.push_back({outline.back().x, shape.bottom});
    outline.push_back({outline.front().x, shape.bottom});
    auto& solid = scene.createObject("GroundCollider");
    solid.tag = "Concrete";
    solid.layer = 11;
    solid.add<PolygonCollider>().setPaths({outline});
    addMesh(scene, "GroundStripe", ground.stripe, Color::rgb(0x5C3B1E), 1);
    addMesh(scene, "Grass", ground.grass, Color::rgb(0x5DBB3A), 2);
    // The grass's top edge catches the light; its upper vertices come first.
    auto& edge = scene.createObject("GrassEdge").add<LineRenderer>();
    for (std::size_t i = 0; i < ground.grass.vertices.size() / 2; ++i)
        edge.points.push_back(ground.grass.vertices[i].xy());
    edge.width = 0.09f;
    edge.color = Color::rgb(0x86D65A);
    edge.sortingOrder = 3;

    // The crate is 1.6 high, so a centre 0.78 above the surface rather than 0.8 sinks it slightly
    // and hides a gap under it.
    addCrate(scene, {9.2f, surfaceHeight(smoothSurface(shape), 9.2f) + 0.78f});
    // No limb reaches further than 0.75 + 0.9 + 0.95 = 2.6 from the spine's centre, so the figure
    // starts above y = 5.4, well clear of the ground.
    addStickFigure(scene, {1.5f, 8});
    addInterface(scene);
}

} // namespace ragride
