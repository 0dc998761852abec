#include "platform/core/Scene.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace platform {

Scene::Scene(Engine& engine, int index) : engine_(engine), index_(index) {
    // The lists of what is to go this frame: room for a busy frame's worth at once, so that play
    // does not grow them now and then.
    constexpr std::size_t kRoom = 256;
    pendingDestroy_.reserve(kRoom);
    pendingRemoval_.reserve(kRoom);
    destroyBatch_.reserve(kRoom);
    removalBatch_.reserve(kRoom);
    delayed_.reserve(kRoom);
}

Scene::~Scene() {
    clearIndex();
    roots_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    if (!tree || tree->parent_ || tree->scene_)
        throw std::logic_error("adopt: the object already has a place");
    if (parent && parent->scene_ != this) throw std::logic_error("adopt: the parent is not in this scene");
    SceneObject& object = *tree;
    tree->setSceneRecursive(this);
    if (parent) {
        tree->parent_ = parent;
        parent->children_.push_back(std::move(tree));
    } else {
        roots_.push_back(std::move(tree));
    }
    if (object.activeInHierarchy()) activated(object);
    return object;
}

void Scene::adoptAll(std::vector<std::unique_ptr<SceneObject>> trees) {
    std::vector<Ref<SceneObject>> adopted;
    for (auto& tree : trees) {
        if (!tree || tree->parent_ || tree->scene_)
            throw std::logic_error("adoptAll: an object already has a place");
        tree->setSceneRecursive(this);
        adopted.emplace_back(tree.get());
        roots_.push_back(std::move(tree));
    }
    // A creation hook may move, deactivate or destroy what comes after it; check each as it comes.
    for (auto& ref : adopted) {
        SceneObject* object = ref.get();
        if (object && object->scene_ == this && !object->destroying_ && object->activeInHierarchy())
            activated(*object);
    }
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    auto copy = original.clone();
    return adopt(std::move(copy), parent);
}

SceneObject& Scene::instantiate(const SceneObject& original, Vec3 position, float rotation,
                                SceneObject* parent) {
    auto copy = original.clone();
    // Placed before adoption so that creation hooks already see the final pose.
    copy->setLocalPosition(position);
    Vec3 e = copy->localEulerAngles();
    e.z = rotation;
    copy->setLocalEulerAngles(e);
    SceneObject& object = adopt(std::move(copy), nullptr);
    if (parent) object.setParent(parent, true);
    return object;
}

void Scene::keepRoomFor(const SceneObject& original, int copies) {
    auto kept =
        std::find_if(roomKept_.begin(), roomKept_.end(), [&](auto& r) { return r.first == &original; });
    int asked = kept == roomKept_.end() ? 0 : kept->second;
    if (copies <= asked) return;
    if (kept == roomKept_.end()) {
        roomKept_.emplace_back(&original, copies);
    } else {
        kept->second = copies;
    }
    // Held by a link: a template gone by the end of the frame is skipped.
    roomToMake_.push_back({Ref<SceneObject>(const_cast<SceneObject*>(&original)), copies - asked});
}

void Scene::makeRoom() {
    // Copies made and dropped at once, outside the scene: no hook runs, and their storage stays.
    // Every object and component of them gets its life token, as links made in play would.
    std::vector<std::unique_ptr<SceneObject>> room;
    auto tokens = [](auto& self, const SceneObject& o) -> void {
        o.lifeToken();
        for (auto& c : o.components()) {
            c->lifeToken();
            c->takeRoomForPlay();
        }
        for (auto& child : o.children())
            self(self, *child);
    };
    // The scene's own tables get room for them too: the index and the hook lists.
    std::size_t hooks[3] = {}, components = 0;
    auto countHooks = [&](auto& self, const SceneObject& o) -> void {
        components += o.components().size();
        for (auto& c : o.components()) {
            const TypeInfo& t = c->type();
            hooks[0] += t.hasFrameHook;
            hooks[1] += t.hasFixedStepHook;
            hooks[2] += t.hasGuiHook;
        }
        for (auto& child : o.children())
            self(self, *child);
    };
    for (auto& [original, copies] : roomToMake_) {
        for (int i = 0; original && i < copies; ++i) {
            room.push_back(original->clone());
            tokens(tokens, *room.back());
            lookup_.keepRoomFor(*original);
            countHooks(countHooks, *original);
        }
    }
    roomToMake_.clear();
    roomComponents_ += components;
    // Their set-ups are queued in a list that swaps places with the batch being run.
    for (auto* list : {&pendingSetUp_, &setUpBatch_, &setUpOrdered_})
        list->reserve(std::max(list->capacity(), list->size() + roomComponents_));
    frameHooks_.keepRoom(hooks[0]);
    fixedStepHooks_.keepRoom(hooks[1]);
    guiHooks_.keepRoom(hooks[2]);
}

void Scene::destroy(SceneObject& object, float delay) {
    if (object.scene_ != this || object.destroying_) return;
    if (delay > 0) {
        delayed_.push_back({Ref<SceneObject>(&object), delay});
        return;
    }
    object.destroyRequested_ = true;
    pendingDestroy_.emplace_back(&object);
}

void Scene::destroy(Component& component) {
    if (component.destroying_ || !component.object_ || component.object_->scene_ != this) return;
    component.destroying_ = true;
    pendingRemoval_.emplace_back(&component);
}

void Scene::keepOnLoad(SceneObject& object) {
    SceneObject& top = object.root();
    if (!isKeptOnLoad(top)) keptOnLoad_.emplace_back(&top);
}

bool Scene::isKeptOnLoad(const SceneObject& object) const {
    return std::any_of(keptOnLoad_.begin(), keptOnLoad_.end(), [&](auto& r) { return r.get() == &object; });
}

SceneObject* Scene::findByTag(std::string_view tag) const {
    const std::vector<SceneObject*>* tagged = lookup_.tagged(tag);
    if (!tagged) return nullptr;
    SceneObject* best = nullptr;
    for (SceneObject* o : *tagged) {
        if (findable(*o) && (!best || hierarchyBefore(*o, *best))) best = o;
    }
    return best;
}

void Scene::findAllByTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    out.clear();
    if (const std::vector<SceneObject*>* tagged = lookup_.tagged(tag)) {
        for (SceneObject* o : *tagged) {
            if (findable(*o)) out.push_back(o);
        }
    }
    std::sort(out.begin(), out.end(),
              [](const SceneObject* a, const SceneObject* b) { return hierarchyBefore(*a, *b); });
}

std::vector<SceneObject*> Scene::findAllByTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    findAllByTag(tag, out);
    return out;
}

SceneObject* Scene::findByName(std::string_view name) const {
    for (auto& r : roots_) {
        SceneObject* found = nullptr;
        walkActive(*r, [&](const SceneObject& o) {
            if (!found && o.name == name) found = const_cast<SceneObject*>(&o);
        });
        if (found) return found;
    }
    return nullptr;
}

SceneObject* Scene::findByPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view top = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != top || r->destroying_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::allObjects() const {
    std::vector<SceneObject*> out;
    allObjects(out);
    return out;
}

void Scene::allObjects(std::vector<SceneObject*>& out) const {
    out.clear();
    auto walk = [&](auto& self, SceneObject& o) -> void {
        out.push_back(&o);
        for (auto& c : o.children_)
            self(self, *c);
    };
    for (auto& r : roots_)
        walk(walk, *r);
}

void Scene::attachRoot(std::unique_ptr<SceneObject> object) {
    object->setSceneRecursive(this);
    keptOnLoad_.emplace_back(object.get());
    roots_.push_back(std::move(object));
}

// --- the index -------------------------------------------------------------------------------------

void Scene::index(SceneObject& object) {
    ++objectsEntered_;
    lookup_.addObject(object);
    for (auto& c : object.components_)
        index(*c);
}

void Scene::unindex(SceneObject& object) {
    lookup_.removeObject(object);
    for (auto& c : object.components_)
        unindex(*c);
}

void Scene::index(Component& c) {
    if (c.indexedIn_) return;
    c.indexedIn_ = this;
    lookup_.add(c);
    const TypeInfo& t = c.type();
    if (t.hasFrameHook) frameHooks_.add(c);
    if (t.hasFixedStepHook) fixedStepHooks_.add(c);
    if (t.hasGuiHook) guiHooks_.add(c);
}

void Scene::unindex(Component& c) {
    if (c.indexedIn_ != this) return;
    c.indexedIn_ = nullptr;
    lookup_.remove(c);
    // No type() here: this runs from the component's destructor too.
    frameHooks_.remove(c);
    fixedStepHooks_.remove(c);
    guiHooks_.remove(c);
}

void Scene::clearIndex() {
    // Everything is about to go at once: forget it wholesale rather than entry by entry.
    frameHooks_.clear();
    fixedStepHooks_.clear();
    guiHooks_.clear();
    auto walk = [&](auto& self, SceneObject& o) -> void {
        o.tagIndexed_ = false;
        for (auto& c : o.components_) {
            c->indexedIn_ = nullptr;
            c->bucket_ = nullptr;
        }
        for (auto& child : o.children_)
            self(self, *child);
    };
    for (auto& r : roots_)
        if (r) walk(walk, *r);
    lookup_.clear();
}

void Scene::hierarchyReordered() {
    frameHooks_.reorder();
    fixedStepHooks_.reorder();
    guiHooks_.reorder();
}

// --- lifecycle -------------------------------------------------------------------------------------

void Scene::activated(SceneObject& object) {
    // Creation hooks may change the hierarchy (spawn, deactivate, destroy), so walk by index and
    // re-check activity at every step.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        Component& c = *object.components_[i];
        if (c.destroying_) continue;
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
        }
        if (c.enabled_ && !c.enableHooked_ && object.activeInHierarchy())
            enable(c);
        else if (!c.setUp_ && c.enabled_)
            queueSetUp(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        SceneObject& child = *object.children_[i];
        if (child.activeSelf_ && !child.destroying_) activated(child);
    }
}

void Scene::deactivated(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enableHooked_) disable(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (child.activeSelf_) deactivated(child);
    }
}

void Scene::componentAdded(Component& component) {
    index(component);
    SceneObject& object = *component.object_;
    if (!object.activeInHierarchy()) return;
    component.created_ = true;
    component.onCreate();
    if (component.enabled_ && !component.enableHooked_ && object.activeInHierarchy() &&
        !component.destroying_)
        enable(component);
}

void Scene::enable(Component& component) {
    component.enableHooked_ = true;
    // An enable hook that switches its own object off and on again (a pose list holding the vehicle
    // itself) would enter itself again, without end. The inner switch-on counts, without the call.
    if (component.inEnableHook_) {
        engine().log().error(component.type().name + " on " + component.object_->path() +
                             " switched its own object back on from its enable hook; the hook is not run "
                             "again inside itself");
        return;
    }
    component.inEnableHook_ = true;
    component.onEnable();
    component.inEnableHook_ = false;
    if (!component.setUp_) queueSetUp(component);
}

void Scene::disable(Component& component) {
    component.enableHooked_ = false;
    component.onDisable();
}

void Scene::queueSetUp(Component& component) {
    if (component.setUpQueued_ || component.setUp_) return;
    component.setUpQueued_ = true;
    pendingSetUp_.emplace_back(&component);
}

void Scene::runSetUps() {
    // Set-ups may create more components; those are set up in a following batch of the same call.
    while (!pendingSetUp_.empty()) {
        std::vector<Ref<Component>>& batch = setUpBatch_;
        batch.swap(pendingSetUp_);
        auto priority = [](const Ref<Component>& r) { return r ? r->type().setUpPriority : 0; };
        auto earlier = [&](const Ref<Component>& a, const Ref<Component>& b) {
            return priority(a) < priority(b);
        };
        // Most batches are in order already. Otherwise each priority in turn, lowest first, keeps the
        // order within one without the buffer a stable sort takes from the heap: a batch has few.
        if (!std::is_sorted(batch.begin(), batch.end(), earlier)) {
            setUpOrdered_.clear();
            if (setUpOrdered_.capacity() < batch.size()) setUpOrdered_.reserve(batch.capacity());
            int next = std::numeric_limits<int>::min();
            while (setUpOrdered_.size() < batch.size()) {
                int lowest = std::numeric_limits<int>::max();
                for (auto& r : batch) {
                    int p = priority(r);
                    if (p >= next && p < lowest) lowest = p;
                }
                for (auto& r : batch) {
                    if (priority(r) == lowest) setUpOrdered_.push_back(r);
                }
                if (lowest == std::numeric_limits<int>::max()) break;
                next = lowest + 1;
            }
            batch.swap(setUpOrdered_);
        }
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->setUpQueued_ = false;
            if (c->setUp_ || c->destroying_) continue;
            // A disabled or inactive component is set up when it is next enabled.
            if (!c->isActiveAndEnabled()) continue;
            c->setUp_ = true;
            c->onSetUp();
        }
        batch.clear();
    }
}

// Components added by a hook join the list at its next pass; none leaves it before the frame ends.
void Scene::runFixedStepHooks(float step) {
    const std::vector<Component*>& list = fixedStepHooks_.ordered();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->setUp_ && c->isActiveAndEnabled()) c->onFixedStep(step);
    }
}

void Scene::runFrameHooks(float frameTime) {
    const std::vector<Component*>& list = frameHooks_.ordered();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->setUp_ && c->isActiveAndEnabled()) c->onFrame(frameTime);
    }
}

void Scene::runGuiHooks(ImmediateGui& gui) {
    const std::vector<Component*>& list = guiHooks_.ordered();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->setUp_ && c->isActiveAndEnabled()) c->onGui(gui);
    }
}

void Scene::runApplicationPauseHooks(bool paused) {
    // Rare, so a walk over every object; collected first, as hooks may change the hierarchy.
    std::vector<Ref<Component>> list;
    for (SceneObject* o : allObjects()) {
        for (auto& c : o->components())
            list.emplace_back(c.get());
    }
    for (auto& ref : list) {
        Component* c = ref.get();
        if (c && c->setUp_ && c->isActiveAndEnabled()) c->onApplicationPause(paused);
    }
}

void Scene::countDownDelayedDestroys(float frameTime) {
    for (auto& d : delayed_) {
        d.remaining -= frameTime;
        if (d.remaining <= 0 && d.object) destroy(*d.object, 0);
    }
    std::erase_if(delayed_, [](const DelayedDestroy& d) { return d.remaining <= 0 || !d.object; });
}

void Scene::endComponent(Component& component) {
    if (component.enableHooked_) disable(component);
    if (component.created_) {
        component.created_ = false;
        component.onDestroy();
    }
    component.stopSequences();
}

void Scene::endTree(SceneObject& object) {
    object.destroying_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        endComponent(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        endTree(*object.children_[i]);
}

std::unique_ptr<SceneObject> Scene::detach(SceneObject& object) {
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &object; });
        std::unique_ptr<SceneObject> out = std::move(*it);
        siblings.erase(it);
        out->parent_ = nullptr;
        return out;
    }
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& c) { return c.get() == &object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::flushDestroys() {
    // Destroy hooks may ask for more destruction; keep going until nothing is left.
    while (!pendingDestroy_.empty() || !pendingRemoval_.empty()) {
        std::vector<Ref<Component>>& removals = removalBatch_;
        removals.swap(pendingRemoval_);
        for (auto& ref : removals) {
            Component* c = ref.get();
            if (!c) continue;
            endComponent(*c);
            auto& list = c->object_->components_;
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
        removals.clear();
        std::vector<Ref<SceneObject>>& objects = destroyBatch_;
        objects.swap(pendingDestroy_);
        for (auto& ref : objects) {
            SceneObject* o = ref.get();
            if (!o || o->destroying_) continue;
            endTree(*o);
        }
        for (auto& ref : objects) {
            SceneObject* o = ref.get();
            if (!o) continue;
            std::unique_ptr<SceneObject> gone = detach(*o);
            gone.reset();
        }
        objects.clear();
    }
    // Room asked for during the frame is made once the frame is over, so that what the rest of a
    // scene's loading made does not take it.
    if (!roomToMake_.empty()) makeRoom();
}

std::vector<std::unique_ptr<SceneObject>> Scene::teardown() {
    std::vector<std::unique_ptr<SceneObject>> kept;
    for (auto& r : roots_) {
        if (!isKeptOnLoad(*r)) endTree(*r);
    }
    for (auto& r : roots_) {
        if (isKeptOnLoad(*r)) {
            r->setSceneRecursive(nullptr);
            kept.push_back(std::move(r));
        }
    }
    clearIndex();
    roots_.clear();
    pendingSetUp_.clear();
    pendingDestroy_.clear();
    pendingRemoval_.clear();
    delayed_.clear();
    return kept;
}

} // namespace platform
