/*
 * Keeps a tree in which parents own their children and objects own their components, and works out
 * world transforms from local ones on demand. While an object is in a scene, changes to its tag,
 * activity, place or components are passed on to that scene, so its lookups and hooks follow.
 * Outside a scene the same calls change only the tree itself. Cloning relies on this: it builds a
 * copy outside any scene, notes which original became which copy, and then redirects the links.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/Scene.h"

namespace platform {

ObjectTag& ObjectTag::operator=(std::string value) {
    if (value == value_) return *this;
    Scene* scene = owner_.scene_;
    // removeObject finds the list by the tag's current text, so the old value must still be in
    // place here and the new one set before addObject.
    if (scene) scene->lookup_.removeObject(owner_);
    value_ = std::move(value);
    if (scene) scene->lookup_.addObject(owner_);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) {
    return out << tag.str();
}

SceneObject::SceneObject(std::string name_) : name(std::move(name_)) {}

SceneObject::~SceneObject() {
    if (scene_) scene_->lookup_.removeObject(*this);
    // Children first, then components, so nothing outlives what it points into.
    children_.clear();
    components_.clear();
    // A reported move leaves the watch knowing this object, so it must be told before the object
    // is gone.
    if (moveReported_) watch_->forget(*this);
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // The scene hears only of a change in the effective state. Under an inactive parent both
    // values are false, so the flag flips and no hooks run.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (!scene_ || was == now) return;
    if (now) {
        scene_->activated(*this);
    } else {
        scene_->deactivated(*this);
    }
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

const SceneObject& SceneObject::root() const {
    const SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

bool SceneObject::destroyRequested() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->destroyRequested_ || o->destroying_) return true;
    }
    return false;
}

SceneObject* SceneObject::find(std::string_view path) {
    SceneObject* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "arm//hand" works like "arm/hand", and a leading slash does
        // not start from the root.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going above the top gives null, which ends the loop and is the result.
            at = at->parent_;
            continue;
        }
        SceneObject* next = nullptr;
        // Among children of the same name the first one wins.
        for (auto& c : at->children_) {
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        at = next;
    }
    return at;
}

std::string SceneObject::path() const {
    std::string out = name;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        out = o->name + "/" + out;
    return out;
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    // A child with a parent or a scene already has an owner, and a second one would delete it
    // twice.
    if (!child || child->parent_ || child->scene_)
        throw std::logic_error("addChild: the child already has a place");
    if (scene_) return scene_->adopt(std::move(child), this);
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

SceneObject& SceneObject::createChild(std::string childName) {
    return addChild(std::make_unique<SceneObject>(std::move(childName)));
}

std::size_t SceneObject::siblingIndex() const {
    // A lone object outside a scene has no siblings to search. Its own children stand in as the
    // list, it is not among them, and the result is 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots() : children_;
    // Siblings rarely move, so the place found last time is almost always still right.
    if (siblingHint_ < list.size() && list[siblingHint_].get() == this) return siblingHint_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return siblingHint_ = i;
    }
    return 0;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // The checks all come before the first change, so a throw leaves the tree as it was.
    if (newParent == this || (newParent && newParent->isDescendantOf(*this)))
        throw std::logic_error("setParent: an object cannot move under itself");
    if (newParent && newParent->scene_ != scene_)
        throw std::logic_error("setParent: the new parent belongs to another scene");
    // Outside a scene a top object is owned by whoever holds its pointer, so there is no list to
    // take it from, nor one to put a parentless object in.
    if (!scene_ && (!newParent || !parent_))
        throw std::logic_error("setParent: outside a scene only children can move, and only under a parent");

    // These depend on the old parent, so they are read before the move.
    Vec3 worldPos = position(), worldEuler = eulerAngles(), worldScale = lossyScale();
    bool wasActive = activeInHierarchy();
    if (watchedBelow_) watch_->reparenting(*this, newParent);

    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
        // Ownership is moved out before the entry is erased; erasing it first would delete this
        // object.
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene_->detach(*this);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (keepWorld) {
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // On an axis where the parent's scale is 0 no local value can give the world one back, so
        // the value is kept undivided. Otherwise world scale 6 under a parent of scale 2 becomes
        // local 3.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        setPosition(worldPos);
        setEulerAngles(worldEuler);
    }
    // Needed even when the local values are unchanged, since a new parent can shift the world
    // ones.
    noteMoved();
    if (scene_) scene_->hierarchyReordered();
    if (scene_) {
        // Moving between an active and an inactive parent changes the effective state though
        // activeSelf_ stays the same.
        bool nowActive = activeInHierarchy();
        if (wasActive != nowActive) {
            if (nowActive) {
                scene_->activated(*this);
            } else {
                scene_->deactivated(*this);
            }
        }
    }
}

// The world transform composes as translate · rotate(z) · scale down the hierarchy. A mirrored parent
// (negative scale on one axis) turns its children's rotations the other way.
namespace {
float mirrorSign(Vec3 scale) {
    // Mirroring both axes amounts to a half turn, so (-1, -1) gives +1 and only a single negative
    // axis gives -1.
    return scale.x * scale.y < 0 ? -1.0f : 1.0f;
}
} // namespace

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->lossyScale();
    // Scale applies before rotation. With the parent at (10, 0), scale 2 and turned 180 degrees,
    // local (3, 0) becomes (6, 0), then (-6, 0), and ends at world (4, 0).
    Vec2 offset = Vec2{localPosition_.x * ps.x, localPosition_.y * ps.y}.rotated(parent_->rotation());
    return {pp.x + offset.x, pp.y + offset.y, pp.z + localPosition_.z * ps.z};
}

void SceneObject::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->lossyScale();
    // Undoes position() in reverse order: world (4, 0) in that example gives (-6, 0), turned back
    // (6, 0), divided by the scale (3, 0).
    Vec2 d = Vec2{p.x - pp.x, p.y - pp.y}.rotated(-parent_->rotation());
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalPosition({safeDiv(d.x, ps.x), safeDiv(d.y, ps.y), safeDiv(p.z - pp.z, ps.z)});
}

float SceneObject::rotation() const {
    return eulerAngles().z;
}

void SceneObject::setRotation(float degrees) {
    Vec3 e = eulerAngles();
    e.z = degrees;
    setEulerAngles(e);
}

Vec3 SceneObject::eulerAngles() const {
    if (!parent_) return localEuler_;
    Vec3 pe = parent_->eulerAngles();
    float sign = mirrorSign(parent_->lossyScale());
    // Under a parent at 30 degrees with scale (-1, 1), a local 10 gives 30 - 10 = 20.
    return {pe.x + localEuler_.x, pe.y + localEuler_.y, pe.z + sign * localEuler_.z};
}

void SceneObject::setEulerAngles(Vec3 e) {
    if (!parent_) {
        setLocalEulerAngles(e);
        return;
    }
    Vec3 pe = parent_->eulerAngles();
    float sign = mirrorSign(parent_->lossyScale());
    // The sign is its own inverse, so multiplying by it again undoes eulerAngles(): -1 * (20 - 30)
    // = 10.
    setLocalEulerAngles({e.x - pe.x, e.y - pe.y, sign * (e.z - pe.z)});
}

Vec3 SceneObject::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale().scaled(localScale_);
}

Vec2 SceneObject::transformPoint(Vec2 local) const {
    Vec3 s = lossyScale();
    Vec3 p = position();
    return Vec2{local.x * s.x, local.y * s.y}.rotated(rotation()) + p.xy();
}

Vec2 SceneObject::inverseTransformPoint(Vec2 world) const {
    Vec3 s = lossyScale();
    Vec2 d = (world - position().xy()).rotated(-rotation());
    // An axis scaled to 0 is left undivided, so there the result does not invert transformPoint.
    return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y};
}

Vec2 SceneObject::transformDirection(Vec2 local) const {
    return local.rotated(rotation());
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The component gets its object and its place in the list before the scene is told, so the
    // scene meets it complete.
    c.object_ = this;
    c.hearsContacts_ = c.type().hasContactHook;
    components_.push_back(std::move(component));
    if (scene_) scene_->componentAdded(c);
    return c;
}

void SceneObject::setSceneRecursive(Scene* scene) {
    if (scene_ != scene) {
        // The old scene lets go while scene_ still names it, and the new one indexes only once
        // scene_ is set.
        if (scene_) scene_->unindex(*this);
        scene_ = scene;
        if (scene_) scene_->index(*this);
    }
    // Children are visited even if this object already had the right scene, so a subtree added
    // later is still brought in.
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

// Copies are made with their lists at the size the original's have, in one step.
struct ObjectCopier {
    static void makeRoomLike(SceneObject& copy, const SceneObject& original) {
        copy.components_.reserve(original.components_.size());
        copy.children_.reserve(original.children_.size());
    }
};

namespace {

// Originals and their copies, sorted by the original once the copy is made (a figure has a few
// dozen of each; lists sort and search faster than maps build).
template <class T>
struct CopyList {
    std::vector<std::pair<const T*, T*>> pairs;
    void add(const T* original, T* copy) { pairs.emplace_back(original, copy); }
    void sort() { std::sort(pairs.begin(), pairs.end()); }
    T* find(const T* original) const {
        if (!original) return nullptr; // most links of a template are empty until its set-up
        // Works only after sort(). The null copy in the searched pair makes the search stop at the
        // original's entry instead of past it.
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair<const T*, T*>{original, nullptr});
        return it != pairs.end() && it->first == original ? it->second : nullptr;
    }
};

struct CopyMap {
    CopyList<SceneObject> objects;
    CopyList<Component> components;
    bool inUse = false;
};

// The lists of a copy in the making, kept from one copy to the next (spawns copy all the time);
// a copy made while another is being made (a component's copy that copies a tree) has its own.
class CopyLists {
public:
    CopyLists() : map_(kept().inUse ? own_ : kept()) {
        map_.inUse = true;
        // Clearing keeps the storage, so later copies of similar size need not allocate again.
        map_.objects.pairs.clear();
        map_.components.pairs.clear();
    }
    ~CopyLists() { map_.inUse = false; }
    CopyLists(const CopyLists&) = delete;
    CopyLists& operator=(const CopyLists&) = delete;
    CopyMap& map() { return map_; }

private:
    static CopyMap& kept() {
        // One set per thread, so copies made on different threads do not share lists.
        thread_local CopyMap lists;
        return lists;
    }
    CopyMap own_;
    CopyMap& map_;
};

std::unique_ptr<SceneObject> copyTree(const SceneObject& from, CopyMap& map) {
    auto to = std::make_unique<SceneObject>(from.name);
    to->tag = from.tag;
    to->layer = from.layer;
    // The copy has no scene yet, so this only sets the flag and runs no hooks.
    to->setActive(from.activeSelf());
    to->setLocalPosition(from.localPosition());
    to->setLocalEulerAngles(from.localEulerAngles());
    to->setLocalScale(from.localScale());
    map.objects.add(&from, to.get());
    ObjectCopier::makeRoomLike(*to, from);
    for (auto& c : from.components()) {
        // Components and children being destroyed get no copy and no entry in the map, so links to
        // them are not redirected.
        if (c->isDestroying()) continue;
        Component& copy = to->addComponent(c->clone());
        map.components.add(c.get(), &copy);
    }
    for (auto& child : from.children()) {
        if (child->isDestroying()) continue;
        to->addChild(copyTree(*child, map));
    }
    return to;
}

} // namespace

std::unique_ptr<SceneObject> SceneObject::clone() const {
    CopyLists lists;
    CopyMap& map = lists.map();
    auto copy = copyTree(*this, map);
    // Redirecting waits until the whole tree is copied, because a link may point to something
    // copied later; find() also needs the lists sorted.
    map.objects.sort();
    map.components.sort();
    // Links that point into the copied tree now point at the copies; links outside stay.
    for (auto& [original, copied] : map.components.pairs) {
        forEachLink(*copied, [&](const LinkSlot& slot) {
            if (slot.type->kind == FieldKind::Component) {
                // The copy's field is read, looked up as an original, and overwritten only if that
                // original has a copy. A null or outside link finds nothing and is left alone.
                if (Component* c = map.components.find(slot.type->getComponent(slot.field)))
                    slot.type->setComponent(slot.field, c);
            } else {
                if (SceneObject* o = map.objects.find(slot.type->getObject(slot.field)))
                    slot.type->setObject(slot.field, o);
            }
        });
    }
    return copy;
}

} // namespace platform
