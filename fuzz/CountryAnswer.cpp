// Fuzz target: the country-lookup service's answer (HTTP), read into its record as the consent step
// reads it. The answer is handed to the reader; nothing is fetched.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "game/services/Stats.h"
#include "platform/data/JsonRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ragride::Stats stats;
    platform::readTextMembers(fuzz::text(data, size), stats);
    return 0;
}
