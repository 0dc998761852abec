#include "app/Summary.h"

#include <fstream>

namespace ragride {

std::string writeSummary(const std::string& path, const nlohmann::ordered_json& summary) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return "cannot write the summary to " + path;
    out << summary.dump(2) << '\n';
    out.flush();
    if (!out) return "cannot write the summary to " + path;
    return "";
}

std::string summaryLine(const nlohmann::ordered_json& summary) {
    std::string line;
    for (auto it = summary.begin(); it != summary.end(); ++it) {
        if (!line.empty()) line += ' ';
        line += it.key() + '=' + (it->is_string() ? it->get<std::string>() : it->dump());
    }
    return line;
}

} // namespace ragride
