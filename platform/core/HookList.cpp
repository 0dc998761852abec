/*
 * Keeps components in two lists, one sorted and one of new arrivals, and merges them only when
 * ordered() is called after a change. Each component stores its own position, so removal needs no
 * search: it blanks the entry, and the next ordered() drops the blanks and renumbers.
 */
#include "platform/core/HookList.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneIndex.h"

namespace platform {

namespace {
bool before(const Component* a, const Component* b) {
    return hierarchyBefore(*a, *b);
}
} // namespace

void HookList::add(Component& c) {
    // The top bit marks a position in fresh_: the third arrival gets kFresh | 2.
    c.hookSlots_[which_] = kFresh | fresh_.size();
    // Growing anyway: keep the room asked for.
    if (fresh_.size() == fresh_.capacity())
        fresh_.reserve(std::max(2 * fresh_.size(), fresh_.size() + 1 + room_));
    fresh_.push_back(&c);
    dirty_ = true;
}

void HookList::keepRoom(std::size_t more) {
    room_ += more;
    std::size_t all = sorted_.size() + fresh_.size() + room_;
    fresh_.reserve(fresh_.size() + room_);
    sorted_.reserve(all);
    scratch_.reserve(all);
}

void HookList::remove(Component& c) {
    std::size_t slot = c.hookSlots_[which_];
    // Tested first, as kNone has the kFresh bit set too.
    if (slot == kNone) return;
    c.hookSlots_[which_] = kNone;
    if (slot & kFresh) {
        // Blanked, not erased, so the positions other components hold stay right.
        fresh_[slot & ~kFresh] = nullptr;
    } else {
        sorted_[slot] = nullptr;
    }
    dirty_ = true;
}

void HookList::clear() {
    for (Component* c : sorted_)
        if (c) c->hookSlots_[which_] = kNone;
    for (Component* c : fresh_)
        if (c) c->hookSlots_[which_] = kNone;
    sorted_.clear();
    fresh_.clear();
    room_ = 0;
    dirty_ = reorder_ = false;
}

const std::vector<Component*>& HookList::ordered() {
    if (!dirty_) return sorted_;
    std::erase(sorted_, nullptr);
    std::erase(fresh_, nullptr);
    // The sorted list and the one it is merged into swap places: both get the same room, and when
    // they must grow, the room asked for beyond.
    std::size_t all = sorted_.size() + fresh_.size();
    if (sorted_.capacity() < all || scratch_.capacity() < all) {
        std::size_t room = std::max(2 * sorted_.size(), all + room_);
        sorted_.reserve(room);
        scratch_.reserve(room);
    }
    // After a move sorted_ may be out of order, which std::merge does not allow, so everything is
    // sorted afresh.
    if (reorder_) {
        sorted_.insert(sorted_.end(), fresh_.begin(), fresh_.end());
        std::sort(sorted_.begin(), sorted_.end(), before);
    } else if (!fresh_.empty()) {
        std::sort(fresh_.begin(), fresh_.end(), before);
        scratch_.clear();
        std::merge(sorted_.begin(), sorted_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(scratch_),
                   before);
        sorted_.swap(scratch_);
    }
    fresh_.clear();
    // Erasing and merging shift entries, so the stored positions are renewed.
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i]->hookSlots_[which_] = i;
    dirty_ = reorder_ = false;
    return sorted_;
}

} // namespace platform
