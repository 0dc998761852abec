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

#include "platform/core/Recycled.h"

namespace platform {

class Component;
class SceneObject;

// The components of one exact (most derived) class, in no particular order.
struct ComponentBucket {
    std::vector<Component*> members;
    std::size_t room = 0; // kept free beyond the members there are (see SceneIndex::keepRoomFor)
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
    const RecycledVector<Bucket*>& matching(std::size_t slot, Matcher matches);

    void clear();

    // Room for the components and objects of one more tree like `tree` beyond those there are now,
    // in their buckets (made now for classes and tags the scene has none of yet) and in every lookup
    // made so far, so that spawning it in play grows none of the tables. Cumulative: each call is
    // one more copy's worth.
    void keepRoomFor(const SceneObject& tree);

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

    // A class may be asked for the first time in play (a figure hit looks up the sound manager):
    // its lists take recycled storage.
    struct Query {
        std::size_t seen = 0;                 // buckets tested so far, by their place in order_
        RecycledVector<std::size_t> untested; // buckets that were empty when tested
        RecycledVector<Bucket*> matches;
    };

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct TagBucket {
        std::vector<SceneObject*> members;
        std::size_t room = 0;
    };

    // Node-based, so a bucket's address never changes once made. Keyed by the class's type_info
    // (hashing its name each time costs more than the rest of a lookup).
    std::unordered_map<const std::type_info*, Bucket> buckets_;
    // The buckets found last, by a slot the class's type_info hashes to: a spawn adds a few dozen
    // components of a handful of classes, and the map's nodes are scattered. Buckets stay until
    // clear(), which empties this too.
    static constexpr std::size_t kRecent = 32;
    struct Recent {
        const std::type_info* type = nullptr;
        Bucket* bucket = nullptr;
    };
    Recent recent_[kRecent];
    Bucket& bucketOf(const std::type_info& type);
    std::vector<Bucket*> order_; // every bucket, in the order they were made
    RecycledVector<Query> queries_;
    std::unordered_map<std::string, TagBucket, TextHash, std::equal_to<>> tags_;
};

// Whether `a` comes before `b` in hierarchy order (parents before children, siblings in order,
// top-level objects in the scene's order). Both must be in the same scene.
bool hierarchyBefore(const SceneObject& a, const SceneObject& b);
// The same for components: their objects' order, then their order on the object.
bool hierarchyBefore(const Component& a, const Component& b);

} // namespace platform
