// Fuzz target: the cross-promotion icon (a downloaded PNG), decoded as the promotion button decodes
// it. A picture that decodes must be within the side it was allowed and hold all its pixels.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/render/Picture.h"

namespace {
constexpr int kWidest = 1024; // as the promotion button allows
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::DecodedPicture decoded = platform::decodePng(fuzz::text(data, size), kWidest);
    if (!decoded.picture) {
        if (decoded.error.empty()) fuzz::broken("a refused picture without a reason");
        return 0;
    }
    const platform::Picture& p = *decoded.picture;
    if (p.width < 1 || p.height < 1 || p.width > kWidest || p.height > kWidest) fuzz::broken("a bad size");
    if (p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        fuzz::broken("missing pixels");
    return 0;
}
