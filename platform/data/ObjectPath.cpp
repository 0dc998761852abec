/*
 * Translates between scene objects and their textual paths, in both directions. followPath walks a
 * path step by step, using pick to find a child or top object by name and index. absolutePath and
 * pathBetween go the other way: chainFromTop lists the ancestors, and stepOf names each one among
 * its siblings. Both directions count same-named siblings from zero in list order, so the two must
 * change together.
 */
#include "platform/data/ObjectPath.h"

#include <algorithm>
#include <charconv>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Splits "Stick[2]" into "Stick" and 2. A name without a well-formed index is taken as it is.
void splitIndex(std::string_view step, std::string_view& name, std::size_t& index) {
    name = step;
    index = 0;
    // The shortest indexed step has four characters, such as "a[0]".
    if (step.size() < 4 || step.back() != ']') return;
    std::size_t open = step.rfind('[');
    if (open == std::string_view::npos || open == 0) return;
    std::string_view digits = step.substr(open + 1, step.size() - open - 2);
    std::size_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must be used up entirely: "Stick[2x]" stops at the x, and an empty or overflowing
    // index sets an error. In these cases the whole step stays the name.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return;
    name = step.substr(0, open);
    index = value;
}

template <class List, class Get>
SceneObject* pick(const List& list, std::string_view step, Get get) {
    // An object may really be called "Stick[2]"; the literal name wins.
    for (auto& item : list) {
        if (get(item)->name == step) return get(item);
    }
    std::string_view name;
    std::size_t index = 0;
    splitIndex(step, name, index);
    // An unchanged name means there was no index to split off, and the literal search above has
    // already failed.
    if (name == step) return nullptr;
    for (auto& item : list) {
        // The index drops only on a name match, because && skips the decrement otherwise. For
        // "Stick[1]" the first Stick lowers it from 1 to 0 and the second is returned.
        if (get(item)->name == name && index-- == 0) return get(item);
    }
    return nullptr;
}

SceneObject* childByStep(SceneObject& parent, std::string_view step) {
    return pick(parent.children(), step, [](const std::unique_ptr<SceneObject>& c) { return c.get(); });
}

SceneObject* topByStep(const TopObjects& tops, std::string_view step) {
    return pick(tops, step, [](SceneObject* o) { return o; });
}

// The step that names `object` among its siblings.
template <class List, class Get>
std::string stepName(const SceneObject& object, const List& siblings, Get get) {
    std::size_t earlier = 0;
    for (auto& s : siblings) {
        if (get(s) == &object) break;
        if (get(s)->name == object.name) ++earlier;
    }
    // The first of its name needs no index; with two earlier siblings called "Stick" the result is
    // "Stick[2]".
    return earlier == 0 ? object.name : object.name + "[" + std::to_string(earlier) + "]";
}

std::string stepOf(const SceneObject& object, const TopObjects& tops) {
    if (object.parent())
        return stepName(object, object.parent()->children(),
                        [](const std::unique_ptr<SceneObject>& c) { return c.get(); });
    // An object without a parent has no sibling list of its own, so the list of tops stands in for
    // it.
    return stepName(object, tops, [](SceneObject* o) { return o; });
}

// The chain holds at least the object itself, so callers may use front() without a check.
std::vector<const SceneObject*> chainFromTop(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->parent())
        chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace

// An empty path gives `from` back. A step that finds nothing, or ".." from an object without a
// parent, makes `at` null, which ends the walk and is returned.
SceneObject* followPath(std::string_view path, SceneObject* from, const TopObjects& tops) {
    SceneObject* at = from;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
        std::size_t slash = path.find('/');
        at = topByStep(tops, path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    while (at && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" and "a/b/" lead to the same object as "a/b".
        if (step.empty() || step == ".") continue;
        at = step == ".." ? at->parent() : childByStep(*at, step);
    }
    return at;
}

std::string absolutePath(const SceneObject& object, const TopObjects& tops) {
    std::string out;
    for (const SceneObject* o : chainFromTop(object))
        out += "/" + stepOf(*o, tops);
    return out;
}

std::string pathBetween(const SceneObject& from, const SceneObject& to, const TopObjects& tops) {
    if (&from == &to) return ".";
    auto a = chainFromTop(from), b = chainFromTop(to);
    // Different topmost ancestors mean that no chain of ".." can connect the two.
    if (a.front() != b.front()) {
        bool underTop = std::find(tops.begin(), tops.end(), b.front()) != tops.end();
        return underTop ? absolutePath(to, tops) : "";
    }
    std::size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common])
        ++common;
    std::string out;
    // One ".." for each level of `from` below the last shared ancestor, then the names down to
    // `to`. From /Level/Enemies/Stick to /Level/arm only Level is shared, which gives "../../arm".
    for (std::size_t i = common; i < a.size(); ++i)
        out += out.empty() ? ".." : "/..";
    for (std::size_t i = common; i < b.size(); ++i) {
        if (!out.empty()) out += "/";
        out += stepOf(*b[i], tops);
    }
    return out;
}

} // namespace platform
