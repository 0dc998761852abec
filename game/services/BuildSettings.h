// The outside services' settings fixed when the game is built (CMake cache variables, see the
// README): the cross-promotion files' addresses, the attribution SDK's key, and the advertising SDK's
// key and rewarded ad unit. The keys and the unit are handed to their SDK and to nothing else: never
// logged, shown or stored.
#pragma once

namespace ragride::build {

extern const char* const promoIconUrl; // "ico.png" on the promotion host
extern const char* const promoIdUrl;   // "url.txt" in the same folder
extern const char* const attributionKey;
extern const char* const adsSdkKey;        // 86 letters, digits or underscores
extern const char* const rewardedAdUnitId; // 16 lowercase hexadecimal digits

} // namespace ragride::build
