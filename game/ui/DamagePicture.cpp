/*
 * Draws a figure template as flat outlines, each bone coloured by its harm, with an optional
 * legend of counts. On enable the harm lists may be copied from the rider's tally; drawing then
 * matches them to the template's sprites by object name. gather() caches the outlines and their
 * bounds in the template root's own units, and word() caches the legend's words per language, so a
 * usual frame just scales and paints. Both caches are filled from const drawing code, gather() at
 * the start of drawUi since the rest relies on its shapes.
 */
#include "game/ui/DamagePicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/levels/TransportManager.h"
#include "game/scoring/DamageTally.h"
#include "game/ui/LocalizationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/render/Sprite.h"

namespace ragride {

using platform::Color;
using platform::Vec2;

namespace {

constexpr float kTornApart = 0.45f; // how far a torn-off bone lies from its joint, in figure units
const Color kInk = Color::rgb(0x222428);
const Color kCrack = Color::rgb(0xF4F1E8);

// Goes parent first, then children in order, which becomes the drawing order of the shapes. An
// inactive object cuts off its whole branch.
void visit(const platform::SceneObject& o, const std::function<void(const platform::SceneObject&)>& f) {
    if (!o.activeSelf()) return; // the fracture overlays, hidden in the template
    f(o);
    for (auto& child : o.children())
        visit(*child, f);
}

// Gives a vector of length `by` pointing from `middle` towards `from`: (3, 4) seen from (0, 0)
// with 0.45 gives (0.27, 0.36). Points that nearly coincide have no direction, so the result is
// straight down, which also avoids dividing by zero.
Vec2 offsetAway(Vec2 from, Vec2 middle, float by) {
    Vec2 d = from - middle;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1e-4f ? Vec2{d.x / len * by, d.y / len * by} : Vec2{0, -by};
}

} // namespace

void DamagePicture::describe(platform::Describe<DamagePicture>& d) {
    d.field("figure", &DamagePicture::figure)
        .field("bones", &DamagePicture::bones)
        .field("harm", &DamagePicture::harm)
        .field("fromRider", &DamagePicture::fromRider)
        .field("legend", &DamagePicture::legend)
        .field("margin", &DamagePicture::margin)
        .field("colors", &DamagePicture::colors)
        .field("keys", &DamagePicture::keys);
}

void DamagePicture::onEnable() {
    if (fromRider) takeRider();
}

// Prefers the tally under the current vehicle and falls back to the first one in the scene. The
// lists are copied, so later harm shows only after another call; with no tally they stay empty and
// each bone counts as untouched.
void DamagePicture::takeRider() {
    const DamageTally* tally = nullptr;
    if (auto* transport = scene().findFirst<TransportManager>(); transport && transport->curCar)
        tally = transport->curCar->componentInChildren<DamageTally>();
    if (!tally) tally = scene().findFirst<DamageTally>();
    bones.clear();
    harm.clear();
    if (tally) {
        bones.assign(tally->bones.begin(), tally->bones.end());
        harm.assign(tally->harm.begin(), tally->harm.end());
    }
}

void DamagePicture::gather() const {
    if (gathered_ == figure) return;
    // Set before the lookup, so a figure that is not found is not searched for again on every
    // draw, only once the name changes.
    gathered_ = figure;
    shapes_.clear();
    auto* library = inScene() ? engine().find<platform::TemplateLibrary>() : nullptr;
    const platform::SceneObject* root = library && !figure.empty() ? library->find(figure) : nullptr;
    if (!root) return;
    // Starting from the opposite extremes lets the first outline point set both corners.
    float inf = std::numeric_limits<float>::max();
    min_ = {inf, inf};
    max_ = {-inf, -inf};
    visit(*root, [&](const platform::SceneObject& o) {
        const auto* sprite = o.get<platform::Sprite>();
        // Skips this object alone; visit() still goes on to its children.
        if (!sprite || !sprite->enabled()) return;
        Bone b;
        b.name = o.name;
        b.round = sprite->shape == platform::SpriteShape::Circle;
        Vec2 sum;
        for (Vec2 p : sprite->outline(24)) {
            // From the sprite's own space through the world into the root's, so the root's own
            // placement does not affect the picture.
            Vec2 q = root->inverseTransformPoint(o.transformPoint(p));
            b.outline.push_back(q);
            sum = sum + q;
            min_ = {std::min(min_.x, q.x), std::min(min_.y, q.y)};
            max_ = {std::max(max_.x, q.x), std::max(max_.y, q.y)};
        }
        if (b.outline.empty()) return;
        // The mean of the outline points, which places the crack and sets the direction a torn-off
        // bone moves in.
        b.centre = sum * (1.0f / static_cast<float>(b.outline.size()));
        // The object's origin serves as the joint end of the bone.
        b.joint = root->inverseTransformPoint(o.transformPoint({0, 0}));
        shapes_.push_back(std::move(b));
    });
    middle_ = {(min_.x + max_.x) / 2, (min_.y + max_.y) / 2};
}

const std::string& DamagePicture::word(int i) const {
    // Looked up again only when the language has changed since.
    static const std::string none;
    auto* manager = inScene() ? LocalizationManager::forScene(scene()) : nullptr;
    const std::string& lang = manager ? manager->Lang() : none;
    // The flag forces the first lookup even if the current language already equals the remembered
    // one.
    if (!wordsLooked_ || lang != wordsLang_) {
        wordsLooked_ = true;
        wordsLang_ = lang;
        words_.clear();
        for (int h = 0; h < kHarmKinds; ++h) {
            const std::string& key =
                static_cast<std::size_t>(h) < keys.size() ? keys[static_cast<std::size_t>(h)] : "";
            std::optional<std::string> w = manager ? manager->GetWord(key) : std::nullopt;
            // A word the manager cannot give falls back to the harm's built-in name, so the list
            // gets one entry per kind.
            words_.push_back(w ? *w : harmName(static_cast<Harm>(h)));
        }
    }
    return words_[static_cast<std::size_t>(std::clamp(i, 0, kHarmKinds - 1))];
}

void DamagePicture::drawUi(platform::Canvas& canvas, platform::Rect r, float pixelScale) const {
    gather();
    float m = margin * pixelScale;
    platform::Rect inner{r.x + m, r.y + m, r.w - 2 * m, r.h - 2 * m};
    // Margins can use up a small element entirely; then nothing is drawn.
    if (inner.w <= 0 || inner.h <= 0) return;
    // The figure on the left (or on top, in a tall element), the counts beside it.
    bool side = inner.w > inner.h * 1.1f;
    platform::Rect pic = inner, key = inner;
    if (legend) {
        if (side) {
            // An inner area of 400 by 200 is wide enough for this layout (400 > 220): the picture
            // gets min(160, 200) = 160, and the legend the remaining 240 less the margin.
            pic.w = std::min(inner.h * 0.8f, inner.w * 0.5f);
            key = {pic.x + pic.w + m, inner.y, inner.w - pic.w - m, inner.h};
        } else {
            // In an inner area of 200 by 300 the picture takes 186 of the height and the legend
            // 114 less the margin.
            pic.h = inner.h * 0.62f;
            key = {inner.x, pic.y + pic.h + m, inner.w, inner.h - pic.h - m};
        }
    }
    auto colorOf = [&](Harm h) {
        std::size_t i = static_cast<std::size_t>(h);
        return i < colors.size() ? colors[i] : kInk;
    };
    // Entry i of both lists describes one bone, so the search ends with the shorter list. The
    // first match wins for a repeated name, an unlisted bone is untouched, and the clamp keeps a
    // stray number within the known kinds.
    auto harmOf = [&](const std::string& bone) {
        for (std::size_t i = 0; i < bones.size() && i < harm.size(); ++i) {
            if (bones[i] == bone) return static_cast<Harm>(std::clamp(harm[i], 0, kHarmKinds - 1));
        }
        return Harm::Untouched;
    };

    if (!shapes_.empty() && max_.x > min_.x) {
        // Room for torn-off bones lying apart.
        Vec2 lo{min_.x - kTornApart, min_.y - kTornApart}, hi{max_.x + kTornApart, max_.y + kTornApart};
        // One scale for both axes keeps the proportions: padded bounds of 2 by 3 units in 160 by
        // 200 pixels allow 80 and 66.7, and the smaller is used. The picture is then centred in
        // the space left over.
        float scale = std::min(pic.w / (hi.x - lo.x), pic.h / (hi.y - lo.y));
        float left = pic.x + (pic.w - (hi.x - lo.x) * scale) / 2;
        // Canvas y grows downwards and figure y upwards, so the lower edge is the base from which
        // screen() subtracts.
        float bottom = pic.y + (pic.h + (hi.y - lo.y) * scale) / 2;
        auto screen = [&](Vec2 p) {
            return Vec2{left + (p.x - lo.x) * scale, bottom - (p.y - lo.y) * scale};
        };
        float ink = std::max(1.5f, 2 * pixelScale);
        for (const Bone& b : shapes_) {
            Harm h = harmOf(b.name);
            Vec2 shift = h == Harm::TornOff ? offsetAway(b.centre, middle_, kTornApart) : Vec2{};
            // A buffer kept between draws and refilled for each outline, then again for a crack,
            // so its points hold just until the next fill.
            std::vector<Vec2>& pts = points_;
            pts.clear();
            for (Vec2 p : b.outline)
                pts.push_back(screen(p + shift));
            canvas.fillPolygon(pts, colorOf(h));
            canvas.strokePolyline(pts, ink, kInk, true);
            // Round shapes show a fracture by colour alone.
            if (h == Harm::Fractured && !b.round) {
                // A crack across the middle of the bone.
                Vec2 along = b.centre - b.joint;
                float len = std::sqrt(along.x * along.x + along.y * along.y);
                // Without a distance between centre and joint the bone has no direction to cross,
                // so no crack is drawn.
                if (len > 1e-4f) {
                    Vec2 u{along.x / len, along.y / len}, n{-u.y, u.x};
                    float w = 0.16f;
                    // Four points run across the bone from -0.16 to +0.16 along the normal n,
                    // shifted in turn by 0.05 forwards and back along u, which makes a zigzag. The
                    // shift of torn-off bones can be left out, as it is zero for a fractured one.
                    pts.assign(
                        {screen(b.centre - n * w + u * 0.05f), screen(b.centre - n * (w / 3) - u * 0.05f),
                         screen(b.centre + n * (w / 3) + u * 0.05f), screen(b.centre + n * w - u * 0.05f)});
                    canvas.strokePolyline(pts, ink, kCrack);
                }
            }
        }
    }

    if (!legend) return;
    HarmCounts counts = countHarm(harm);
    // Shapes beyond the harm list's length are added to kind 0: 14 shapes with 10 entries add 4.
    // The max keeps a list longer than the figure from lowering the count.
    counts.of[0] += std::max(0, static_cast<int>(shapes_.size()) - static_cast<int>(harm.size()));
    // The rows share the height but stop growing at 34 scaled pixels; the block is then centred
    // vertically.
    float row = std::min(key.h / kHarmKinds, 34 * pixelScale);
    float top = key.y + (key.h - row * kHarmKinds) / 2;
    platform::TextStyle style;
    style.pixelSize = row * 0.62f;
    style.color = kInk;
    style.align = platform::TextAlign::MiddleLeft;
    // Runs from the highest kind in the top row down to kind 0 at the bottom.
    for (int i = kHarmKinds - 1, line = 0; i >= 0; --i, ++line) {
        float y = top + static_cast<float>(line) * row;
        float sw = row * 0.6f;
        platform::Rect swatch{key.x, y + (row - sw) / 2, sw, sw};
        canvas.fillRect(swatch, colorOf(static_cast<Harm>(i)));
        canvas.strokeRect(swatch, std::max(1.0f, pixelScale), kInk);
        platform::TextStyle number = style;
        number.bold = true;
        // Columns follow the row height: at 30 the swatch is 18 wide, the number starts at 25.2
        // and the word at 64.2, taking the rest of the width.
        canvas.drawText(std::to_string(counts.of[i]), {key.x + sw * 1.4f, y, row * 1.3f, row}, number);
        canvas.drawText(word(i), {key.x + sw * 1.4f + row * 1.3f, y, key.w - sw * 1.4f - row * 1.3f, row},
                        style);
    }
}

} // namespace ragride
