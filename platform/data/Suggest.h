// "did you mean" hints for misspelt names in data files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// " (did you mean \"mass\"?)" when one candidate is a close spelling of `word`, else "".
std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates);

} // namespace platform
