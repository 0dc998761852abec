// The game's built-in sounds, synthesised so the game needs no recorded files: an engine hum that
// loops seamlessly, a few cries, an explosion, a gun shot and a button click. Each is deterministic
// (same samples every run) and mono, and deferred: its length is known at once, its samples are made
// the first time they are read.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform::synth {

AudioClip engineHum(int sampleRate);        // "engine": one second that loops without a seam
AudioClip cry(int sampleRate, int variant); // "cry1" … "cry4": a short yell, each voice its own
AudioClip explosion(int sampleRate);        // "explosion"
AudioClip shot(int sampleRate);             // "shot"
AudioClip click(int sampleRate);            // "click"

inline constexpr int kCryVariants = 4;

// Every clip above, under its name.
std::vector<AudioClip> allClips(int sampleRate);

} // namespace platform::synth
