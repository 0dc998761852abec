// Puts the advertising SDK into a run: provided to the engine, its events handed over at the start
// of every frame with the frame's real time (after the other outside services'), and its video over
// the user interface, when there is one.
#pragma once

#include "platform/core/Engine.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// `ads` must outlive the run's frames and the user interface.
void attachAds(Engine& engine, FrameLoop& loop, AdsSdk& ads, UiSystem* ui);

} // namespace platform
