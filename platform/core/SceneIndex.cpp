/*
 * Lists components by exact class and objects by tag, and tells which of two objects or components
 * comes first in the hierarchy. A member remembers its place in its list, so adding appends and
 * removing swaps the last one in, with no search but no lasting order. Buckets stay until clear(),
 * even when empty, so queries can keep pointers to them and test only what is new.
 */
#include "platform/core/SceneIndex.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

std::size_t SceneIndex::nextQuerySlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

namespace {

// Grows a list to hold `room` more than it has, when it must grow at all, so that the room kept for
// spawns stays room once other additions have used some of it.
template <class T>
void pushKeepingRoom(std::vector<T*>& members, T* member, std::size_t room) {
    // With 3 members at full capacity and room 8, this reserves max(6, 12) = 12, so 8 places are
    // still free after the push.
    if (members.size() == members.capacity())
        members.reserve(std::max(2 * members.size(), members.size() + 1 + room));
    members.push_back(member);
}

} // namespace

SceneIndex::Bucket& SceneIndex::bucketOf(const std::type_info& type) {
    // The top byte of the product, modulo kRecent, picks the one entry a class may use; a clash
    // just overwrites it, and the map still has the answer.
    Recent& recent =
        recent_[((reinterpret_cast<std::uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> 56) % kRecent];
    if (recent.type == &type) return *recent.bucket;
    auto [it, fresh] = buckets_.try_emplace(&type);
    if (fresh) order_.push_back(&it->second);
    recent = {&type, &it->second};
    return it->second;
}

void SceneIndex::add(Component& c) {
    if (c.bucket_) return;
    Bucket& bucket = bucketOf(typeid(c));
    c.bucket_ = &bucket;
    c.bucketSlot_ = bucket.members.size();
    pushKeepingRoom(bucket.members, &c, bucket.room);
}

void SceneIndex::keepRoomFor(const SceneObject& tree) {
    auto walk = [&](auto& self, const SceneObject& o) -> void {
        auto tag = tags_.find(std::string_view(o.tag.str()));
        if (tag == tags_.end()) tag = tags_.try_emplace(o.tag.str()).first;
        TagBucket& t = tag->second;
        // Room grows by one per object met: 5 members, no room yet and 3 objects of this tag
        // reserve 6, 7, then 8.
        t.members.reserve(t.members.size() + ++t.room);
        for (auto& c : o.components()) {
            const Component& component = *c;
            Bucket& b = bucketOf(typeid(component));
            b.members.reserve(b.members.size() + ++b.room);
        }
        for (auto& child : o.children())
            self(self, *child);
    };
    walk(walk, tree);
    // A lookup lists each bucket at most once, either as a match or as one to test again.
    for (Query& q : queries_) {
        q.untested.reserve(order_.size());
        q.matches.reserve(order_.size());
    }
}

void SceneIndex::remove(Component& c) {
    Bucket* bucket = c.bucket_;
    if (!bucket) return;
    auto& members = bucket->members;
    // Removing B from A, B, C, D leaves A, D, C, with D's slot now 1. If the component is itself
    // the last, the two writes change nothing.
    Component* last = members.back();
    members[c.bucketSlot_] = last;
    last->bucketSlot_ = c.bucketSlot_;
    members.pop_back();
    c.bucket_ = nullptr;
}

const RecycledVector<SceneIndex::Bucket*>& SceneIndex::matching(std::size_t slot, Matcher matches) {
    if (slot >= queries_.size()) queries_.resize(slot + 1);
    Query& q = queries_[slot];
    // A bucket's class is told by one of its members; one made empty before its first query waits
    // until it has members again.
    auto test = [&](std::size_t i) {
        // True means the bucket is settled for this query, match or not; false means it had no
        // member to test and must wait.
        Bucket* b = order_[i];
        if (b->members.empty()) return false;
        if (matches(*b->members.front())) q.matches.push_back(b);
        return true;
    };
    if (!q.untested.empty()) std::erase_if(q.untested, test);
    for (; q.seen < order_.size(); ++q.seen) {
        if (!test(q.seen)) q.untested.push_back(q.seen);
    }
    return q.matches;
}

void SceneIndex::clear() {
    // These entries, order_ and the queries point into buckets_, so they must be emptied together
    // with it.
    for (Recent& r : recent_)
        r = {};
    buckets_.clear();
    order_.clear();
    queries_.clear();
    tags_.clear();
}

void SceneIndex::addObject(SceneObject& o) {
    if (o.tagIndexed_) return;
    auto it = tags_.find(std::string_view(o.tag.str()));
    if (it == tags_.end()) it = tags_.try_emplace(o.tag.str()).first;
    auto& members = it->second.members;
    o.tagIndexed_ = true;
    o.tagSlot_ = members.size();
    pushKeepingRoom(members, &o, it->second.room);
}

void SceneIndex::removeObject(SceneObject& o) {
    if (!o.tagIndexed_) return;
    // The list is found by the tag's present text, so an object must leave it before its tag
    // changes.
    auto it = tags_.find(std::string_view(o.tag.str()));
    auto& members = it->second.members;
    SceneObject* last = members.back();
    members[o.tagSlot_] = last;
    last->tagSlot_ = o.tagSlot_;
    members.pop_back();
    o.tagIndexed_ = false;
}

const std::vector<SceneObject*>* SceneIndex::tagged(std::string_view tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() || it->second.members.empty() ? nullptr : &it->second.members;
}

// --- hierarchy order -------------------------------------------------------------------------------

namespace {

int depthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

} // namespace

bool hierarchyBefore(const SceneObject& a, const SceneObject& b) {
    if (&a == &b) return false;
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    // With a at depth 3 and b at depth 1, x climbs two steps; landing on b means a lies under b
    // and comes later.
    int dx = depthOf(a), dy = depthOf(b);
    // Level the deeper one up; an ancestor comes before everything under it.
    while (dx > dy) {
        x = x->parent();
        --dx;
        if (x == y) return false;
    }
    while (dy > dx) {
        y = y->parent();
        --dy;
        if (y == x) return true;
    }
    // At equal depth, both climb in step until they are siblings. Top-level objects share a null
    // parent, so the loop ends there at the latest.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->siblingIndex() < y->siblingIndex();
}

bool hierarchyBefore(const Component& a, const Component& b) {
    const SceneObject& oa = a.object();
    const SceneObject& ob = b.object();
    if (&oa != &ob) return hierarchyBefore(oa, ob);
    // Whichever of the two the list reaches first comes first.
    for (auto& c : oa.components()) {
        if (c.get() == &a) return &a != &b;
        if (c.get() == &b) return false;
    }
    return false;
}

} // namespace platform
