// The components of a scene whose class has one kind of per-frame hook (frame, fixed step or the
// interface pass), kept in hierarchy order as they come and go, so that a frame calls them without
// walking the scene.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class Component;

class HookList {
public:
    // `which` names the slot this list keeps in each component (0, 1 or 2).
    explicit HookList(int which) : which_(which) {}
    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

    void add(Component& c);
    void remove(Component& c);
    // An object moved to another parent: the order has to be worked out again.
    void reorder() { reorder_ = dirty_ = true; }
    void clear();
    // Room for `more` components beyond those listed now, kept through later growth (cumulative),
    // so that spawning them in play grows none of the lists.
    void keepRoom(std::size_t more);

    // The list in hierarchy order, with what came and went since the last call taken in. Entries
    // never go away while a pass walks the list (components are freed at the end of the frame), and
    // what is added meanwhile joins at the next call.
    const std::vector<Component*>& ordered();

private:
    static constexpr std::size_t kNone = ~std::size_t(0);
    static constexpr std::size_t kFresh = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);

    int which_;
    std::vector<Component*> sorted_; // may hold nulls where a component left
    std::vector<Component*> fresh_;  // added since the last call, in no order
    std::vector<Component*> scratch_;
    std::size_t room_ = 0;
    bool dirty_ = false;
    bool reorder_ = false;
};

} // namespace platform
