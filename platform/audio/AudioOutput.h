// Where the mixer's sound goes: the sound device, pulled on its own thread, or a silent output that
// moves the mixer's time on in step with the frames without mixing, so that voices still end on time
// in headless runs.
#pragma once

#include <memory>
#include <vector>

namespace platform {

class AudioMixer;
class Log;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Once per frame on the game's thread, with the real seconds the frame took.
    virtual void pump(float realSeconds) = 0;
    // True when sound reaches a device.
    virtual bool audible() const = 0;
};

class SilentAudioOutput : public AudioOutput {
public:
    explicit SilentAudioOutput(AudioMixer& mixer);
    void pump(float realSeconds) override;
    bool audible() const override { return false; }

private:
    AudioMixer& mixer_;
    double owed_ = 0; // frames of time not yet played
};

// Opens the default sound device for the mixer; returns nothing (with a log line) when there is none.
std::unique_ptr<AudioOutput> openAudioDevice(AudioMixer& mixer, Log& log);

// The device, or the silent output when headless or when no device opens.
std::unique_ptr<AudioOutput> openAudioOutput(AudioMixer& mixer, bool headless, Log& log);

} // namespace platform
