// Every component type a data file may name, indexed by its name, with where it comes from
// ("physics", "game"). Subsystems hand in their type lists; the registry is the only place that
// knows them all, so that loading and checking need no knowledge of any subsystem.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Component.h rather than Reflection.h alone: links need SceneObject complete.
#include "platform/core/Component.h"

namespace platform {

class ComponentRegistry {
public:
    // Registers a type under its name. The same type twice is harmless; a different type under a
    // name already taken is refused and kept as a conflict, so that a check can report it.
    void add(const TypeInfo& type, std::string_view origin);
    void add(const std::vector<const TypeInfo*>& types, std::string_view origin);

    const TypeInfo* find(std::string_view name) const;
    // The origin given at registration; empty for unknown names.
    std::string origin(std::string_view name) const;
    // All registered names, sorted.
    std::vector<std::string> names() const;
    std::size_t size() const { return types_.size(); }

    // Registration mistakes: names taken twice, field names the file format reserves.
    const std::vector<std::string>& conflicts() const { return conflicts_; }

    // The key a component entry uses for the component's own enabled flag; no type may describe a
    // field of that name.
    static constexpr const char* kEnabledKey = "enabled";

private:
    struct Entry {
        const TypeInfo* type;
        std::string origin;
    };
    std::map<std::string, Entry, std::less<>> types_;
    std::vector<std::string> conflicts_;
};

} // namespace platform
