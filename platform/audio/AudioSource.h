// A sound emitter on a scene object. `clip` names a clip of the scene's clip library; `play()`
// (re)starts it, `playOnce(name)` adds a one-shot on top of whatever is sounding. Volume, pitch and
// mute are plain fields that the game may change at any time: they reach every voice of the source
// (one-shots included) each frame, gliding rather than jumping.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Behaviour<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void describe(Describe<AudioSource>& d);

    std::string clip;         // a name in the AudioClipLibrary
    float volume = 1;         // 0 .. 1
    float pitch = 1;          // 1 = as recorded; also the playing speed
    bool loop = false;        // the main clip starts over at its end
    bool playOnCreate = true; // plays `clip` whenever the source becomes enabled and active
    int priority = 128;       // 0 (kept longest) .. 256 (given up first) when voices run out
    bool mute = false;        // keeps playing, silently

    AudioSource() = default;
    // A copy takes the settings, never the voices of the original.
    AudioSource(const AudioSource& o);

    // Starts `clip` from the beginning, cutting the previous start short.
    void play();
    // Plays `name` once, overlapping earlier one-shots and the main clip.
    void playOnce(const std::string& name);
    void playOnce() { playOnce(clip); }
    // Stops the main clip and every one-shot of this source.
    void stop();
    // Whether the main clip is sounding (one-shots do not count).
    bool isPlaying() const;
    // Seconds into the main clip, or -1 when it is not playing.
    double playbackTime() const;

    void onEnable() override;
    void onDisable() override;
    void onFrame(float frameTime) override;
    void onDestroy() override;

private:
    AudioMixer* mixer() const;
    std::shared_ptr<const AudioClip> resolve(const std::string& name);
    VoiceSettings settings(bool looping) const;
    void push();

    VoiceHandle main_;
    std::vector<VoiceHandle> shots_;
    VoiceSettings pushed_;
    std::string missing_; // the last clip name reported as unknown, so a loop of calls logs once
};

} // namespace platform
