// Fuzz target: the language file (XML), read as the localization reads it, for both languages.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/ui/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ragride::LanguageLoad load = ragride::loadLanguageFile(fuzz::text(data, size), {"RU", "EN"});
    if (load.problem.empty() && (!load.languages.contains("RU") || !load.languages.contains("EN")))
        fuzz::broken("a whole file read without one of its languages");
    return 0;
}
