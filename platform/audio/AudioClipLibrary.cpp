#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/AudioSynth.h"
#include "platform/core/Log.h"

namespace platform {

void AudioClipLibrary::add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_)
        out.push_back(name);
    return out;
}

// The built-in clips are deferred (their samples are made when first mixed), so making them all
// here costs next to nothing, and finding one in play takes no memory.
void AudioClipLibrary::addSynthesised(int rate) {
    for (AudioClip& clip : synth::allClips(rate))
        add(std::move(clip));
}

void AudioClipLibrary::prepareInBackground() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    clips.reserve(clips_.size());
    for (auto& [name, clip] : clips_)
        if (!clip->made()) clips.push_back(clip);
    if (clips.empty()) return;
    // The thread holds the clips it makes, so a clip replaced in the library meanwhile stays alive.
    preparing_ = std::jthread([clips = std::move(clips)](std::stop_token stop) {
        for (const auto& clip : clips) {
            if (stop.stop_requested()) return;
            clip->samples();
        }
    });
}

int AudioClipLibrary::loadFolder(const std::filesystem::path& folder, Log& log) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".wav" && entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    if (ec) log.error("sounds: cannot list " + folder.string() + ": " + ec.message());
    // Sorted, so that which file wins a clash of names does not depend on the file system.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (auto& file : files) {
        std::string error;
        if (auto clip = AudioClip::fromWav(file, error)) {
            add(std::move(*clip));
            ++loaded;
        } else {
            log.error("sounds: " + error);
        }
    }
    return loaded;
}

} // namespace platform
