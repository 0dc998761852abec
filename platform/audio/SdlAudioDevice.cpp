// The sound device through SDL: SDL's audio thread pulls the mixer. SDL converts from our float
// stereo at the mixer's rate to whatever the device wants.
#include <SDL.h>

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr int kDeviceBufferFrames = 1024; // about 21 ms at 48 kHz: no gaps, little lag

class SdlAudioDevice : public AudioOutput {
public:
    SdlAudioDevice(SDL_AudioDeviceID device) : device_(device) {}
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(device_); // waits for a callback in flight
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void pump(float) override {}
    bool audible() const override { return true; }

    static void pull(void* mixer, Uint8* stream, int bytes) {
        int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
        static_cast<AudioMixer*>(mixer)->render(reinterpret_cast<float*>(stream), frames);
    }

private:
    SDL_AudioDeviceID device_;
};

} // namespace

std::unique_ptr<AudioOutput> openAudioDevice(AudioMixer& mixer, Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.info(std::string("sound: no audio (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &SdlAudioDevice::pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        log.info(std::string("sound: cannot open the audio device (") + SDL_GetError() +
                 "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer.setPrepareClipsOnPlay(true);
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioDevice>(device);
}

} // namespace platform
