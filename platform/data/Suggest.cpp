/*
 * Finds the candidate nearest to a misspelt word by edit distance and turns it into a hint ready
 * to append to a message.
 */
#include "platform/data/Suggest.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Edit distance that ignores case and counts two swapped letters as one slip, since "Rigidbody"
// for "RigidBody" and "Bnoe" for "Bone" are the commonest mistakes.
std::size_t distance(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // d[i][j] is the distance between the first i letters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    // A third of the letters may be wrong, but at least 1 and at most 3: "Bnoe" has 4 letters, so
    // 1, which its single swap for "Bone" meets.
    std::size_t limit = std::max<std::size_t>(1, std::min<std::size_t>(3, word.size() / 3));
    const std::string* best = nullptr;
    std::size_t bestDistance = limit + 1;
    for (auto& c : candidates) {
        std::size_t d = distance(word, c);
        // Strictly less, so the first of equally close candidates wins.
        if (d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    return best ? " (did you mean \"" + *best + "\"?)" : "";
}

} // namespace platform
