// Index checks for the spawners' template lists.
#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace ragride {

// `wanted` when it names a template that exists, else the first that exists, else -1.
inline int validTemplateIndex(const std::vector<platform::TemplateRef>& list, int wanted) {
    if (wanted >= 0 && static_cast<std::size_t>(wanted) < list.size() &&
        list[static_cast<std::size_t>(wanted)])
        return wanted;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]) return static_cast<int>(i);
    }
    return -1;
}

} // namespace ragride
