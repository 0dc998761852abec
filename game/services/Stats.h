// The country-lookup service's answer: eight text members of a JSON object. Only `country`, the
// country code compared with the asked codes, is used; the others are read and ignored.
#pragma once

#include <string>

#include "platform/core/Reflection.h"

namespace ragride {

struct Stats {
    static constexpr const char* kTypeName = "Stats";
    static void describe(platform::Describe<Stats>& d) {
        d.field("ip", &Stats::ip)
            .field("hostname", &Stats::hostname)
            .field("city", &Stats::city)
            .field("region", &Stats::region)
            .field("country", &Stats::country)
            .field("loc", &Stats::loc)
            .field("postal", &Stats::postal)
            .field("org", &Stats::org);
    }

    std::string ip;
    std::string hostname;
    std::string city;
    std::string region;
    std::string country;
    std::string loc;
    std::string postal;
    std::string org;
};

} // namespace ragride
