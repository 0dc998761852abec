// Watching a kept replay in the game's window: the replay runs in an engine of its own, on its own
// physics, sound mixer, outside-service stand-ins and preferences in memory (a copy of those the run
// started from), so that the session waiting underneath is left exactly as it was and nothing the
// replay does is banked or stored. It plays at 0.25x to 2x or stands paused, the replayed game
// scene drawn with its interface and the controls of a ReplayBar over it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ReplayBar.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TextAssets.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/replay/RunFile.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/OutsideServices.h"
#include "platform/runtime/PhysicsView.h"
#include "platform/runtime/Presentation.h"
#include "platform/runtime/Replay.h"
#include "platform/services/AdsSdk.h"
#include "platform/store/PreferencesStore.h"

namespace ragride {

// What the viewer borrows from the session it runs in.
struct ViewerParts {
    platform::SceneFiles& files;
    platform::TemplateLibrary& templates;
    platform::TextAssets& texts;
    platform::AudioClipLibrary& sounds;
    platform::Renderer* window = nullptr; // drawn into when there is one
    bool headless = true;                 // no sound device
    ReplayBar::Words words;
};

class ReplayViewer {
public:
    // Starts the replay's engine on the recording's first scene. Returns null with `error` set when
    // that scene cannot be built.
    static std::unique_ptr<ReplayViewer> open(const ViewerParts& parts, const platform::RunFile& file,
                                              std::string& error);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // One frame of the window, `realSeconds` after the last: this frame's controls, then as many
    // recorded frames as the speed calls for (none while paused), then the drawing.
    void frame(float realSeconds, const platform::InputFrame& controls);

    bool done() const { return bar_.backRequested(); }
    // Every recorded frame has been played.
    bool ended() const { return replay_->finished(); }
    long framesPlayed() const { return replay_->framesPlayed(); }
    ReplayBar& bar() { return bar_; }
    platform::Engine& engine() { return engine_; }
    platform::PreferencesStore& store() { return store_; }
    // "" while the replay follows its recording, else how it parted.
    std::string verdict() { return replay_->verdict(true); }

private:
    ReplayViewer(const ViewerParts& parts, const platform::RunFile& file);
    bool start(std::string& error);
    void draw();

    ViewerParts parts_;
    platform::RunFile file_;
    double length_ = 0; // the recording's real seconds

    // Before the engine: its scene's sounds and bodies end with it.
    platform::AudioMixer mixer_;
    platform::PhysicsWorld physics_;
    platform::OutsideServices services_;
    platform::AdsSdk ads_;
    platform::Engine engine_;
    platform::PreferencesStore store_;
    platform::FrameLoop loop_{engine_};
    std::unique_ptr<platform::Presentation> presentation_;
    std::unique_ptr<platform::AudioOutput> audio_;
    std::optional<platform::PhysicsView> view_;
    std::optional<platform::ReplayShelf> shelf_;
    // After the presentation: it hands the input source back as it ends.
    std::unique_ptr<platform::Replay> replay_;
    platform::Renderer::Layers layers_;

    ReplayBar bar_;
    double watched_ = 0; // recorded seconds the viewer has let pass
    double played_ = 0;  // recorded seconds played
    bool sceneFailed_ = false;
};

} // namespace ragride
