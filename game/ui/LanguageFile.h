// The language file: a root element "Data" holding, at any depth, entries named by a language code
// ("RU", "EN") with a "Key" and a "Word" attribute. Loading follows the file in document order and
// stops at the first problem, keeping what was read before it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ragride {

using WordMap = std::map<std::string, std::string>;

struct LanguageLoad {
    std::map<std::string, WordMap> languages; // by code; a code is present once its turn has come
    std::string problem;                      // the first problem, or "" when the whole file was read
    int line = 0;                             // where it is, when known
};

// Reads the entries of each code of `tags` in turn.
LanguageLoad loadLanguageFile(std::string_view text, const std::vector<std::string>& tags);

} // namespace ragride
