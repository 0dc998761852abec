// A fingerprint of the running game's state, cheap enough to take every second of a run: the same
// objects, fields and preferences as a state dump, read straight from memory rather than written out,
// so that a replay can check it followed its recording without slowing either down.
#pragma once

#include <string>

namespace platform {

class Engine;
class PreferencesStore;

// 16 hexadecimal digits; equal for two states exactly when (short of a collision) everything a dump
// shows is equal, down to the bits of each number. `store` may be null. With `sceneOnly`, objects
// kept across scene loads are left out: a recording that starts with a later scene finds those
// that earlier scenes kept, which its replay, starting with that scene, does not have.
std::string stateDigest(Engine& engine, const PreferencesStore* store, bool sceneOnly = false);

} // namespace platform
