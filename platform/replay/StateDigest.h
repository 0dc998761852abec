// A fingerprint of the running game's state, cheap enough to take every second of a run: the same
// objects, fields and preferences as a state dump, read straight from memory rather than written out,
// so that a replay can check it followed its recording without slowing either down.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Engine;
class PreferencesStore;
class Scene;

// A digest's 16 digits held in place, so that taking one takes nothing from the heap.
struct DigestText {
    char digits[17] = {};
    std::string_view view() const { return {digits, 16}; }
};

// 16 hexadecimal digits; equal for two states exactly when (short of a collision) everything a dump
// shows is equal, down to the bits of each number. `store` may be null. With `sceneOnly`, objects
// kept across scene loads are left out: a recording that starts with a later scene finds those
// that earlier scenes kept, which its replay, starting with that scene, does not have.
std::string stateDigest(Engine& engine, const PreferencesStore* store, bool sceneOnly = false);
DigestText stateDigestText(Engine& engine, const PreferencesStore* store, bool sceneOnly = false);
// Makes room in the digests' kept lists for twice the scene's objects, so that checks during play
// do not grow them; for a recorder or replay to call as its scene starts.
void reserveStateDigest(const Scene& scene);

} // namespace platform
