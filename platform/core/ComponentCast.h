// A fast check of whether a component is of a class (or derives from it), for the lookups that run
// often: finding a component on an object, in children, in the scene. dynamic_cast compares class
// names as text on every miss; this asks once per pair of classes and remembers the answer.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

class Component;

namespace detail {

// What each class of component turned out to be, per class asked for: a small table keyed by the
// component's own class, on each thread, probed from a slot its address hashes to. Classes met once
// the table is nearly full are asked every time.
template <class T>
struct CastAnswers {
    static constexpr unsigned kSize = 128;
    const std::type_info* type[kSize] = {};
    bool is[kSize] = {};
    unsigned used = 0;

    static unsigned home(const std::type_info* t) {
        return static_cast<unsigned>((reinterpret_cast<std::uintptr_t>(t) * 0x9E3779B97F4A7C15ull) >> 57);
    }
};

} // namespace detail

template <class T, class C>
T* componentCast(C* c) {
    using Target = std::remove_const_t<T>;
    if constexpr (!std::is_base_of_v<Component, Target>) {
        return dynamic_cast<T*>(c); // an interface beside Component: a cross-cast
    } else {
        if (!c) return nullptr;
        using Answers = detail::CastAnswers<Target>;
        thread_local Answers answers;
        const std::type_info* type = &typeid(*c);
        // Every object of that class converts the same way, and Component is a plain base of T.
        for (unsigned slot = Answers::home(type);; slot = (slot + 1) % Answers::kSize) {
            if (answers.type[slot] == type) return answers.is[slot] ? static_cast<T*>(c) : nullptr;
            if (answers.type[slot]) continue;
            bool is = dynamic_cast<T*>(c) != nullptr;
            // One slot at least stays empty, so that a search ends.
            if (answers.used + 1 < Answers::kSize) {
                answers.type[slot] = type;
                answers.is[slot] = is;
                ++answers.used;
            }
            return is ? static_cast<T*>(c) : nullptr;
        }
    }
}

} // namespace platform
