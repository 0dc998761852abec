// The notice shown after a rewarded video's reward. It plays its animation from the start each time
// it is shown, and the animation's last event hides it again (`HideGO`).
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class TextRewVideo : public platform::Behaviour<TextRewVideo> {
public:
    static constexpr const char* kTypeName = "TextRewVideo";
    static void describe(platform::Describe<TextRewVideo>& d);

    void HideGO();

    void onEnable() override;
};

} // namespace ragride
