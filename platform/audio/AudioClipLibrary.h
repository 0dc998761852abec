// The game's sounds by name, so scene files and components can say "explosion" or "cry2". Holds the
// built-in synthesised clips, whose samples are made the first time they are mixed (so that starting
// the game costs no synthesis), and any WAV files of the assets' sound folder (a file replaces a synthesised
// clip of the same name).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class Log;

class AudioClipLibrary {
public:
    void add(std::shared_ptr<const AudioClip> clip);
    void add(AudioClip clip) { add(std::make_shared<const AudioClip>(std::move(clip))); }
    // Empty when there is no clip of that name.
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

    // Adds the built-in synthesised sounds (see AudioSynth.h) at the given sample rate.
    void addSynthesised(int sampleRate);
    // Adds every *.wav file of `folder` under its file name without the extension. A file that
    // cannot be read is skipped with an error line; returns how many were loaded. A missing folder
    // is not an error.
    int loadFolder(const std::filesystem::path& folder, Log& log);

    // Makes the samples of every clip held now on a thread of its own, for a game that mixes for a
    // sound device: they are then ready before play asks for them, instead of made on the game's
    // thread the first time each is played. A clip played before its turn is made by whichever
    // thread reads it first, once. Stopped and waited for when the library goes.
    void prepareInBackground();

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::jthread preparing_; // last, so that it is stopped and joined before the clips go
};

} // namespace platform
