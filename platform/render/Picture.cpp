/*
 * Turns PNG bytes into a `Picture`, or into a null picture with the reason. The header's size is
 * tested first, then every chunk up to the end chunk, and only then does SDL_image decode. The
 * result is converted to one pixel format and copied out row by row, so the picture owns its
 * pixels and no SDL surface outlives the call.
 */
#include "platform/render/Picture.h"

#include <SDL_image.h>

#include <array>
#include <atomic>
#include <cstring>

namespace platform {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint64_t nextId() {
    // Atomic, so that pictures decoded on different threads get different ids; the first is 1,
    // which leaves 0 to a `Picture` not made here.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

DecodedPicture failure(std::string why) {
    return {nullptr, std::move(why)};
}

std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    // The table is worked out on the first call and shared by later ones.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Walks the chunks after the signature: each whole, with a matching checksum, up to the end chunk.
// A file cut off or damaged in transit is told apart here, before the decoder sees it.
std::string checkChunks(const unsigned char* b, std::size_t size) {
    std::size_t at = 8;
    while (at + 12 <= size) {
        std::uint32_t length = bigEndian(b + at);
        // A chunk is 12 bytes (length, type, checksum) plus its data. The loop's condition keeps
        // this subtraction from wrapping below zero.
        if (length > size - at - 12) return "the PNG picture is cut off";
        // The checksum covers the type and the data but not the length, hence 4 bytes more than
        // `length`.
        if (crc32(b + at + 4, length + 4) != bigEndian(b + at + 8 + length))
            return "the PNG picture is damaged";
        if (std::memcmp(b + at + 4, "IEND", 4) == 0) return "";
        at += 12 + length;
    }
    return "the PNG picture is cut off";
}

} // namespace

DecodedPicture decodePng(std::string_view bytes, int maxSide) {
    // The signature, then the header chunk: length 13, "IHDR", width and height.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The 24 bytes reach to the end of the height: 8 of signature, 4 each of length, type, width
    // and height.
    if (bytes.size() < 24 || std::memcmp(b, kSignature, 8) != 0) return failure("not a PNG picture");
    if (bigEndian(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) return failure("not a PNG picture");
    std::uint32_t w = bigEndian(b + 16), h = bigEndian(b + 20);
    if (w == 0 || h == 0) return failure("the PNG picture has no pixels");
    if (w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide))
        return failure("the PNG picture is " + std::to_string(w) + "x" + std::to_string(h) +
                       " pixels, more than " + std::to_string(maxSide) + " on a side");

    if (std::string why = checkChunks(b, bytes.size()); !why.empty()) return failure(why);

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return failure(SDL_GetError());
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return failure(std::string("the PNG picture cannot be decoded: ") + IMG_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return failure(SDL_GetError());
    // The copy below counts on the stated width and height, so the decoded surface must agree with
    // them.
    if (static_cast<std::uint32_t>(argb->w) != w || static_cast<std::uint32_t>(argb->h) != h) {
        SDL_FreeSurface(argb);
        return failure("the PNG picture decodes to another size than it states");
    }

    auto picture = std::make_shared<Picture>();
    picture->width = argb->w;
    picture->height = argb->h;
    picture->pixels.resize(static_cast<std::size_t>(w) * h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch;
        // Copied by rows because a surface's `pitch` may be wider than its pixels.
        std::memcpy(&picture->pixels[static_cast<std::size_t>(y) * w], row, w * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    picture->id = nextId();
    return {std::move(picture), ""};
}

} // namespace platform
