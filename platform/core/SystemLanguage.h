// The language the system is set to, as the environment names it: LC_ALL, else LC_MESSAGES, else
// LANG ("ru_RU.UTF-8"); empty when none of them is set.
#pragma once

#include <string>

namespace platform {

std::string systemLanguage();

} // namespace platform
