/*
 * Looks up the language setting in the environment; a variable set to empty counts as unset.
 */
#include "platform/core/SystemLanguage.h"

#include <cstdlib>

namespace platform {

std::string systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return value;
    }
    return {};
}

} // namespace platform
