// The scene's lookup tables, kept up to date as components and objects come and go: components by
// their exact class and objects by tag. A lookup reads only the entries of what it asks for, so its
// cost follows what it finds, not the size of the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class SceneObject;

// The components of one exact (most derived) class, in no particular order.
struct ComponentBucket {
    std::vector<Component*> members;
};

class SceneIndex {
public:
    using Bucket = ComponentBucket;
    // Whether a component converts to the class a query asks for.
    using Matcher = bool (*)(const Component&);

    SceneIndex() = default;
    SceneIndex(const SceneIndex&) = delete;
    SceneIndex& operator=(const SceneIndex&) = delete;

    void add(Component& component);
    void remove(Component& component);
    // The buckets whose class converts to the one a query class stands for. `slot` is that class's
    // number (querySlot<T>()), `matches` its test.
    const std::vector<Bucket*>& matching(std::size_t slot, Matcher matches);

    void clear();

    void addObject(SceneObject& object);
    void removeObject(SceneObject& object);
    // The objects (in the scene, active or not) whose tag is `tag`; null when there are none.
    const std::vector<SceneObject*>* tagged(std::string_view tag) const;

    // A small number per query class, the same in every scene.
    template <class T>
    static std::size_t querySlot() {
        static const std::size_t slot = nextQuerySlot();
        return slot;
    }

private:
    static std::size_t nextQuerySlot();

    struct Query {
        std::size_t seen = 0;              // buckets tested so far, by their place in order_
        std::vector<std::size_t> untested; // buckets that were empty when tested
        std::vector<Bucket*> matches;
    };

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct TagBucket {
        std::vector<SceneObject*> members;
    };

    // Node-based, so a bucket's address never changes once made. Keyed by the class's type_info
    // (hashing its name each time costs more than the rest of a lookup).
    std::unordered_map<const std::type_info*, Bucket> buckets_;
    std::vector<Bucket*> order_; // every bucket, in the order they were made
    std::vector<Query> queries_;
    std::unordered_map<std::string, TagBucket, TextHash, std::equal_to<>> tags_;
};

// Whether `a` comes before `b` in hierarchy order (parents before children, siblings in order,
// top-level objects in the scene's order). Both must be in the same scene.
bool hierarchyBefore(const SceneObject& a, const SceneObject& b);
// The same for components: their objects' order, then their order on the object.
bool hierarchyBefore(const Component& a, const Component& b);

} // namespace platform
