// Handlers that code attaches to a control and can remove again by the id it got. A copied control
// (a template instance) starts with none: the handlers belong to whoever attached them.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class HandlerList {
public:
    HandlerList() = default;
    HandlerList(const HandlerList&) {}
    HandlerList& operator=(const HandlerList&) { return *this; }

    int add(std::function<void(Args...)> handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    bool remove(int id) {
        return std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }) > 0;
    }
    // Removes every handler code attached; what a scene file binds to the control stays.
    void clear() { handlers_.clear(); }
    // Every handler attached when the call starts runs, even if one of them removes another.
    void call(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy)
            h.second(args...);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int lastId_ = 0;
};

} // namespace platform
