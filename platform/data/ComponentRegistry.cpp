/*
 * Builds the index of component types by name and answers lookups from it. A registration problem
 * is not returned to the caller but kept as a text in the conflict list, and the first type to
 * take a name keeps it. The index holds addresses, so the types must live as long as lookups are
 * made.
 */
#include "platform/data/ComponentRegistry.h"

namespace platform {

void ComponentRegistry::add(const TypeInfo& type, std::string_view origin) {
    auto it = types_.find(type.name);
    if (it != types_.end()) {
        // Compared by address: two separate descriptions under one name conflict even if their
        // contents are equal.
        if (it->second.type != &type) {
            conflicts_.push_back("component type '" + type.name + "' from " + std::string(origin) +
                                 " is already registered from " + it->second.origin);
        }
        return;
    }
    // Recorded as a conflict, yet the type is still registered below.
    if (type.field(kEnabledKey)) {
        conflicts_.push_back("component type '" + type.name + "' from " + std::string(origin) +
                             " describes a field '" + kEnabledKey +
                             "', which files use for the component's own flag");
    }
    types_.emplace(type.name, Entry{&type, std::string(origin)});
}

void ComponentRegistry::add(const std::vector<const TypeInfo*>& types, std::string_view origin) {
    for (const TypeInfo* t : types) {
        if (t) add(*t, origin);
    }
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.type;
}

std::string ComponentRegistry::origin(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? std::string() : it->second.origin;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    for (auto& [name, entry] : types_)
        out.push_back(name);
    return out;
}

} // namespace platform
