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
// component's own class, on each thread. A pair that falls out of the table is asked again.
template <class T>
struct CastAnswers {
    static constexpr unsigned kSize = 64;
    const std::type_info* type[kSize] = {};
    bool is[kSize] = {};
};

} // namespace detail

template <class T, class C>
T* componentCast(C* c) {
    using Target = std::remove_const_t<T>;
    if constexpr (!std::is_base_of_v<Component, Target>) {
        return dynamic_cast<T*>(c); // an interface beside Component: a cross-cast
    } else {
        if (!c) return nullptr;
        thread_local detail::CastAnswers<Target> answers;
        const std::type_info* type = &typeid(*c);
        auto slot = static_cast<unsigned>((reinterpret_cast<std::uintptr_t>(type) >> 4) %
                                          detail::CastAnswers<Target>::kSize);
        if (answers.type[slot] != type) {
            answers.is[slot] = dynamic_cast<T*>(c) != nullptr;
            answers.type[slot] = type;
        }
        // Every object of that class converts the same way, and Component is a plain base of T.
        return answers.is[slot] ? static_cast<T*>(c) : nullptr;
    }
}

} // namespace platform
