/*
 * Runs coroutines against a clock held in their promise. Starting one attaches the clock before
 * the first resume, because the awaiters stamp the wake time and earliest frame from it as the
 * coroutine suspends. Each later pass compares those stamps with the clock and resumes what is
 * due, then sweeps out finished and emptied entries.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Component.h"

namespace platform {

bool Sequence::due() const {
    const auto& p = handle_.promise();
    // Both limits must be met: wait(0) in frame 7 sets earliestFrame to 8, so the sequence stays
    // put for the rest of frame 7.
    return p.clock && p.clock->frame() >= p.earliestFrame && p.clock->now() >= p.wakeAt;
}

void Sequence::attach(const SequenceClock& clock) {
    handle_.promise().clock = &clock;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = p.clock ? p.clock->now() + seconds : 0;
    p.earliestFrame = p.clock ? p.clock->frame() + 1 : 0;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeAt = p.clock ? p.clock->now() : 0;
    p.earliestFrame = p.clock ? p.clock->frame() + 1 : 0;
}

namespace {
bool ownerAlive(const Ref<Component>& owner) {
    Component* c = owner.get();
    return c && !c->isDestroying() && c->object().activeInHierarchy() && !c->object().isDestroying();
}
} // namespace

void SequenceRunner::start(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return;
    sequence.attach(clock_);
    sequence.resume();
    if (sequence.done()) return;
    running_.push_back(Running{Ref<Component>(&owner), std::move(sequence)});
}

void SequenceRunner::resumeDue() {
    // Sequences started while this runs were already run up to their first wait.
    std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (!r.sequence.valid() || r.sequence.done()) continue;
        if (!ownerAlive(r.owner)) {
            // Emptied rather than erased, which keeps the indexes of this loop valid; the sweep at
            // the end removes the entry.
            r.sequence = Sequence();
            continue;
        }
        if (r.sequence.due()) {
            // Resuming may start new sequences and grow the vector; keep the handle by value.
            Sequence current = std::move(r.sequence);
            current.resume();
            // Indexed afresh, since `r` dangles if the vector grew during the resume.
            if (!current.done()) running_[i].sequence = std::move(current);
        }
    }
    std::erase_if(running_, [](const Running& r) { return !r.sequence.valid() || r.sequence.done(); });
}

void SequenceRunner::stopOwnedBy(const Component& owner) {
    for (auto& r : running_) {
        if (r.owner.get() == &owner) r.sequence = Sequence();
    }
}

} // namespace platform
