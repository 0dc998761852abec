// Whether the device could reach the internet, judged from its own routing table: a default route
// through an interface other than loopback. It reads local state only and sends nothing, so it can be
// asked at any time without holding up a frame; whether a server answers is for the request to find.
#pragma once

#include <string_view>

namespace platform {

bool hasDefaultRoute();

// The same judgement over the text of the IPv4 and IPv6 route tables (/proc/net/route and
// /proc/net/ipv6_route).
bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

} // namespace platform
