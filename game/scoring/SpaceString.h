// Groups the digits of a number's text in threes from the right: "1234567" becomes "1 234 567".
#pragma once

#include <string>

namespace ragride {

inline std::string SpaceString(std::string s) {
    // Inserting from the right leaves the earlier positions valid.
    for (long p = static_cast<long>(s.size()) - 3; p > 0; p -= 3)
        s.insert(static_cast<std::size_t>(p), 1, ' ');
    return s;
}

} // namespace ragride
