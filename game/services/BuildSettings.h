// The outside services' settings fixed when the game is built (CMake cache variables, see the
// README): the cross-promotion files' addresses and the attribution SDK's key. The key is handed to
// the SDK and to nothing else: never logged, shown or stored.
#pragma once

namespace ragride::build {

extern const char* const promoIconUrl; // "ico.png" on the promotion host
extern const char* const promoIdUrl;   // "url.txt" in the same folder
extern const char* const attributionKey;

} // namespace ragride::build
