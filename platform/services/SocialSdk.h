// Stand-in for the social-network SDK the game starts at launch. It offers the calls the game makes
// (is it initialised, initialise with two callbacks, report an app activation) and sends nothing
// anywhere: initialising succeeds at the start of the next frame, activations are only counted.
// `coverScreen` plays the SDK putting its own screen over the game, which the visibility callback
// reports, so the pause it causes can be tried and tested.
#pragma once

#include <functional>

namespace platform {

class SocialSdk {
public:
    using InitCallback = std::function<void()>;
    using VisibilityCallback = std::function<void(bool gameShown)>;

    bool isInitialized() const { return initialized_; }
    // Finishes at the next `deliver`, then calls `onInitialized`.
    void init(InitCallback onInitialized, VisibilityCallback onVisibility);
    void activateApp() { ++activations_; }

    // Runs what finished since the last call, on the main thread; the frame loop calls it at the start
    // of every frame.
    void deliver();

    // The SDK's screen comes up over the game (true) or goes away (false).
    void coverScreen(bool covered);

    // Make the next initialisation fail, as an SDK without its configuration would.
    bool failInit = false;
    int activations() const { return activations_; }

private:
    bool initialized_ = false;
    bool initPending_ = false;
    InitCallback onInitialized_;
    VisibilityCallback onVisibility_;
    int activations_ = 0;
};

} // namespace platform
