#include "platform/net/Reachability.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteReject = 0x200;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

unsigned hexFlags(const std::string& s) {
    try {
        return static_cast<unsigned>(std::stoul(s, nullptr, 16));
    } catch (...) {
        return 0;
    }
}

bool usable(const std::string& iface, unsigned flags) {
    return iface != "lo" && (flags & kRouteUp) && !(flags & kRouteReject);
}

std::string readAll(const char* path, bool& found) {
    std::ifstream in(path);
    found = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    std::istringstream v4{std::string(ipv4Routes)};
    std::string line;
    std::getline(v4, line); // the column titles
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    while (std::getline(v4, line)) {
        auto w = words(line);
        if (w.size() >= 8 && w[1] == "00000000" && w[7] == "00000000" && usable(w[0], hexFlags(w[3])))
            return true;
    }
    // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface
    std::istringstream v6{std::string(ipv6Routes)};
    while (std::getline(v6, line)) {
        auto w = words(line);
        if (w.size() >= 10 && w[0] == std::string(32, '0') && w[1] == "00" && usable(w[9], hexFlags(w[8])))
            return true;
    }
    return false;
}

bool hasDefaultRoute() {
    bool have4 = false, have6 = false;
    std::string v4 = readAll("/proc/net/route", have4);
    std::string v6 = readAll("/proc/net/ipv6_route", have6);
    // A system without these tables cannot be judged here; the request will find out.
    if (!have4 && !have6) return true;
    return hasDefaultRoute(v4, v6);
}

} // namespace platform
