// The consent question by country, in the launch scene: looks up the player's country and, when it is
// one of `Codes` and the player has not answered before, shows the question panel. Every other way
// (offline, a failed or unreadable lookup, another country, an answer stored earlier) goes on to the
// menu scene. The answer is stored under "consentValue", where the advertising facade reads it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/HttpRequest.h"

namespace ragride {

class GetCountry : public platform::Behaviour<GetCountry> {
public:
    static constexpr const char* kTypeName = "GetCountry";
    static void describe(platform::Describe<GetCountry>& d);

    platform::Ref<platform::SceneObject> PanelQ; // the question; hidden until asked
    platform::Ref<platform::SceneObject> PanelY; // shown by OpenY
    platform::Ref<platform::SceneObject> PanelN; // shown by OpenN
    std::string linq;                            // address of the country-lookup service
    std::string _return;                         // the country code of the last lookup answer
    std::vector<std::string> Codes;              // the countries whose players are asked

    // Stores the player's answer: non-zero is consent given, 0 refused.
    void ChangeConsentValue(int _int);
    void NextScene();
    // The menu scene when the player has answered before, else the question.
    void OpenQ();
    void OpenY();
    void OpenN();
    // Opens the privacy explanation with the system.
    void LearnMore(const std::string& _url);
    // Asks the question when `_return` is one of `Codes`, else goes on to the menu scene.
    void ForRefresh();

    void onSetUp() override;

private:
    platform::Sequence GetCountryCode(platform::HttpRequest request);
};

} // namespace ragride
