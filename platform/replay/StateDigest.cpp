/*
 * Boils the engine's state down to one 64-bit hash, written as hex, so that two runs can be
 * compared. The scene's index and the engine's time go in first, then the scene's objects with
 * their components and reflected fields, then the preferences if a store is given; this order is
 * part of the result. The walk takes two passes: one numbers the objects, the next hashes them,
 * with links as those numbers. Its lists belong to the thread and are reused by the next digest.
 */
#include "platform/replay/StateDigest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/PreferencesStore.h"

namespace platform {

namespace {

// FNV-1a: stable across builds and machines, which a standard library hash is not.
class Hasher {
public:
    void bytes(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    // Structs are refused because their padding bytes may hold anything. Floats go in by their
    // bits, so a difference in the last bit, or 0 against -0, counts as a different state.
    template <class T>
    void value(const T& v) {
        static_assert(std::is_arithmetic_v<T>);
        bytes(&v, sizeof v);
    }
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" feed the same letters but different lengths.
    void text(std::string_view s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    std::uint64_t result() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// The walker's lists, kept from one digest to the next: a recording takes one every few seconds
// and the scene's size changes little between them.
struct WalkLists {
    std::vector<SceneObject*> all, order;
    std::vector<std::pair<const SceneObject*, int>> index; // by address, for links
};

// One set per thread, so a thread can have one Walker at work at a time: a second would refill the
// lists under the first.
WalkLists& walkLists() {
    thread_local WalkLists lists;
    return lists;
}

class Walker {
public:
    Walker(Scene& scene, Hasher& h, bool sceneOnly, WalkLists& lists)
        : h_(h), order_(lists.order), index_(lists.index) {
        // Links are hashed as positions in hierarchy order, which two runs that went alike share.
        scene.allObjects(lists.all);
        order_.clear();
        index_.clear();
        for (SceneObject* o : lists.all) {
            // An object left out here gets no number, so a link to it from one that stays is
            // hashed as -2.
            if (sceneOnly && scene.isKeptOnLoad(o->root())) continue;
            index_.emplace_back(o, static_cast<int>(order_.size()));
            order_.push_back(o);
        }
        // order_ keeps the hierarchy order; just the index is sorted by address, for the binary
        // search in link(). Addresses differ from run to run and are not hashed themselves.
        std::sort(index_.begin(), index_.end(), byAddress);
    }

    void all() {
        h_.value(order_.size());
        for (SceneObject* o : order_)
            object(*o);
    }

private:
    void object(const SceneObject& o) {
        h_.text(o.name);
        h_.text(o.tag.str());
        h_.value(o.layer);
        h_.value(o.activeSelf());
        h_.value(link(o.parent()));
        for (Vec3 v : {o.localPosition(), o.localEulerAngles(), o.localScale()}) {
            h_.value(v.x);
            h_.value(v.y);
            h_.value(v.z);
        }
        h_.value(o.components().size());
        for (auto& c : o.components()) {
            const TypeInfo& type = c->type();
            h_.text(type.name);
            h_.value(c->enabled());
            void* self = type.self(c.get());
            for (auto& f : type.fields)
                field(*f.type, f.address(self));
        }
    }

    static bool byAddress(const std::pair<const SceneObject*, int>& a,
                          const std::pair<const SceneObject*, int>& b) {
        // std::less gives a total order even for pointers to unrelated objects, which a plain <
        // does not promise.
        return std::less<const SceneObject*>()(a.first, b.first);
    }

    // Gives -1 for no object, -2 for one outside the walk, and otherwise its place in order_. The
    // -1 in the search pair is a filler that byAddress ignores.
    int link(const SceneObject* o) const {
        if (!o) return -1;
        auto it = std::lower_bound(index_.begin(), index_.end(), std::pair<const SceneObject*, int>(o, -1),
                                   byAddress);
        return it == index_.end() || it->first != o ? -2 : it->second;
    }

    void field(const FieldType& type, void* at) {
        switch (type.kind) {
        case FieldKind::Bool:
            h_.value(*static_cast<const bool*>(at));
            break;
        case FieldKind::Int:
            h_.value(*static_cast<const int*>(at));
            break;
        case FieldKind::Float:
            h_.value(*static_cast<const float*>(at));
            break;
        case FieldKind::String:
            h_.text(type.getText(at));
            break;
        case FieldKind::Vec2: {
            auto& v = *static_cast<const Vec2*>(at);
            h_.value(v.x);
            h_.value(v.y);
            break;
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<const Vec3*>(at);
            h_.value(v.x);
            h_.value(v.y);
            h_.value(v.z);
            break;
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(at);
            for (float ch : {c.r, c.g, c.b, c.a})
                h_.value(ch);
            break;
        }
        case FieldKind::Curve: {
            auto keys = static_cast<const Curve*>(at)->keys();
            h_.value(keys.size());
            for (auto& k : keys) {
                for (float v : {k.time, k.value, k.inTangent, k.outTangent})
                    h_.value(v);
                h_.value(static_cast<int>(k.segment));
            }
            break;
        }
        case FieldKind::Object:
            h_.value(link(type.getObject(at)));
            break;
        case FieldKind::Template: {
            // Templates live outside the scene; their root's name tells them apart well enough.
            const SceneObject* t = type.getObject(at);
            // The leading zero byte keeps "no template" apart from one named "none"; the explicit
            // length is needed because the literal would otherwise end at that byte.
            h_.text(t ? t->name : std::string_view("\0none", 5));
            break;
        }
        case FieldKind::Component: {
            const Component* c = type.getComponent(at);
            // The owner's number alone would not tell two components of one object apart, so the
            // position in its list follows: the second component of object 7 gives 7, then 1.
            h_.value(c ? link(&c->object()) : -1);
            if (c) {
                int position = 0;
                for (auto& other : c->object().components()) {
                    if (other.get() == c) break;
                    ++position;
                }
                h_.value(position);
            }
            break;
        }
        case FieldKind::Enum:
            h_.value(type.getEnum(at));
            break;
        case FieldKind::Struct:
            for (auto& f : type.structInfo->fields)
                field(*f.type, f.address(at));
            break;
        case FieldKind::Array: {
            std::size_t n = type.size(at);
            h_.value(n);
            for (std::size_t i = 0; i < n; ++i)
                field(*type.element, type.at(at, i));
            break;
        }
        }
    }

    Hasher& h_;
    std::vector<SceneObject*>& order_;
    std::vector<std::pair<const SceneObject*, int>>& index_;
};

} // namespace

void reserveStateDigest(const Scene& scene) {
    WalkLists& lists = walkLists();
    scene.allObjects(lists.all);
    // With 100 objects this makes room for 264, so the scene can grow before a digest has to
    // allocate. It serves the calling thread's lists alone, so it belongs on the thread that takes
    // the digests.
    std::size_t room = 2 * lists.all.size() + 64;
    lists.all.reserve(room);
    lists.order.reserve(room);
    lists.index.reserve(room);
}

std::string stateDigest(Engine& engine, const PreferencesStore* store, bool sceneOnly) {
    return std::string(stateDigestText(engine, store, sceneOnly).view());
}

DigestText stateDigestText(Engine& engine, const PreferencesStore* store, bool sceneOnly) {
    Hasher h;
    h.value(engine.scene().index());
    h.value(engine.time().time);
    Walker(engine.scene(), h, sceneOnly, walkLists()).all();
    if (store) {
        for (auto& e : store->entries()) {
            h.text(e.key);
            // The type's index goes in before the value: the int 0 and the float 0 have the same
            // bytes and would otherwise look alike.
            h.value(e.value.index());
            std::visit(
                [&](auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                        h.text(v);
                    } else {
                        h.value(v);
                    }
                },
                e.value);
        }
    }
    DigestText text;
    // Padded with zeros to sixteen digits, so digests share one length: a hash of 0x2a becomes
    // 000000000000002a.
    std::snprintf(text.digits, sizeof text.digits, "%016llx", static_cast<unsigned long long>(h.result()));
    return text;
}

} // namespace platform
