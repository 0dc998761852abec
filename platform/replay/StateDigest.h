// A fingerprint of the running game's state, cheap enough to take every second of a run: the same
// objects, fields and preferences as a state dump, read straight from memory rather than written out,
// so that a replay can check it followed its recording without slowing either down.
#pragma once

#include <string>

namespace platform {

class Engine;
class PreferencesStore;

// 16 hexadecimal digits; equal for two states exactly when (short of a collision) everything a dump
// shows is equal, down to the bits of each number. `store` may be null.
std::string stateDigest(Engine& engine, const PreferencesStore* store);

} // namespace platform
