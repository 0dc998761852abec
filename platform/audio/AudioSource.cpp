/*
 * Turns a source's plain fields into voices on the engine's mixer, keeping only handles to them. A
 * start looks the name up in the clip library and hands the clip and current settings to the
 * mixer. After that, the per-frame hook compares the fields with the last recorded settings and
 * sends updates only when they differ. Disabling or destroying the source stops its voices.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Engine.h"

namespace platform {

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnCreate", &AudioSource::playOnCreate)
        .field("priority", &AudioSource::priority)
        .field("mute", &AudioSource::mute);
    d.operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop)
        .operation("PlayOnce",
                   static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::playOnce));
}

// The handles are left out because two sources sharing one would stop and update each other's
// voice.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop),
      playOnCreate(o.playOnCreate), priority(o.priority), mute(o.mute) {}

AudioMixer* AudioSource::mixer() const {
    return inScene() ? engine().find<AudioMixer>() : nullptr;
}

std::shared_ptr<const AudioClip> AudioSource::resolve(const std::string& name) {
    if (name.empty()) return nullptr;
    auto* library = engine().find<AudioClipLibrary>();
    auto found = library ? library->find(name) : nullptr;
    if (!found && missing_ != name) {
        missing_ = name;
        log().info("AudioSource on '" + object().path() + "': no sound clip named '" + name + "'");
    }
    return found;
}

VoiceSettings AudioSource::settings(bool looping) const {
    return VoiceSettings{volume, pitch, looping, mute, priority};
}

void AudioSource::play() {
    AudioMixer* m = mixer();
    if (!m) return;
    m->stop(main_);
    // Cleared before the checks below, so a disabled source or an unknown clip leaves an empty
    // handle.
    main_ = {};
    if (!isActiveAndEnabled()) return;
    if (auto c = resolve(clip)) main_ = m->play(std::move(c), settings(loop));
    pushed_ = settings(loop);
}

void AudioSource::playOnce(const std::string& name) {
    AudioMixer* m = mixer();
    if (!m || !isActiveAndEnabled()) return;
    auto c = resolve(name);
    if (!c) return;
    // Ended one-shots are dropped here as well as each frame, so many calls within one frame don't
    // pile up stale handles.
    std::erase_if(shots_, [m](VoiceHandle h) { return !m->isPlaying(h); });
    if (VoiceHandle h = m->play(std::move(c), settings(false))) shots_.push_back(h);
}

void AudioSource::stop() {
    AudioMixer* m = mixer();
    if (!m) return;
    m->stop(main_);
    for (VoiceHandle h : shots_)
        m->stop(h);
    main_ = {};
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = mixer();
    return m && m->isPlaying(main_);
}

double AudioSource::playbackTime() const {
    AudioMixer* m = mixer();
    return m ? m->position(main_) : -1.0;
}

void AudioSource::push() {
    AudioMixer* m = mixer();
    if (!m) return;
    if (!shots_.empty()) std::erase_if(shots_, [m](VoiceHandle h) { return !m->isPlaying(h); });
    VoiceSettings now = settings(loop);
    if (now == pushed_) return;
    pushed_ = now;
    m->update(main_, now);
    // One-shots are sent loop = false even when the source loops; with the main clip's settings
    // they would start repeating.
    VoiceSettings shot = settings(false);
    for (VoiceHandle h : shots_)
        m->update(h, shot);
}

void AudioSource::onEnable() {
    if (playOnCreate && !clip.empty()) play();
}

// Handles are dropped, not paused, so enabling again can only start the clip from its beginning.
void AudioSource::onDisable() {
    stop();
}

void AudioSource::onFrame(float) {
    push();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace platform
