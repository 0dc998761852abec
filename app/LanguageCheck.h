// The language part of `ragride --check-assets`: the language file itself, and every key that a label
// of a scene or template uses (a LocaleString's Key, and the level and vehicle names the menu shows
// for the game scene's spawner lists), each in every language of the file.
#pragma once

#include <filesystem>

#include "platform/data/Problem.h"

namespace ragride {

platform::Problems checkLanguage(const std::filesystem::path& assets);

} // namespace ragride
