/*
 * Set-up starts the lookup as a sequence that waits frame by frame, then hands the country to
 * ForRefresh, which passes a match with Codes to OpenQ. Each end of that path either shows the
 * question or loads the menu scene. ChangeConsentValue only stores the answer; leaving the scene
 * takes a separate NextScene.
 */
#include "game/services/GetCountry.h"

#include "game/Prefs.h"
#include "game/services/Stats.h"
#include "platform/data/JsonRecord.h"
#include "platform/net/Http.h"
#include "platform/services/SystemOpener.h"

namespace ragride {

namespace {
constexpr int kMenuScene = 1;
// A lookup answer is a few hundred bytes; anything much larger is not one.
constexpr std::size_t kLongestAnswer = 16 * 1024;
} // namespace

void GetCountry::describe(platform::Describe<GetCountry>& d) {
    d.field("PanelQ", &GetCountry::PanelQ)
        .field("PanelY", &GetCountry::PanelY)
        .field("PanelN", &GetCountry::PanelN)
        .field("linq", &GetCountry::linq)
        .field("_return", &GetCountry::_return)
        .field("Codes", &GetCountry::Codes)
        .operation("ChangeConsentValue", &GetCountry::ChangeConsentValue)
        .operation("NextScene", &GetCountry::NextScene)
        .operation("OpenQ", &GetCountry::OpenQ)
        .operation("OpenY", &GetCountry::OpenY)
        .operation("OpenN", &GetCountry::OpenN)
        .operation("LearnMore", &GetCountry::LearnMore)
        .operation("ForRefresh", &GetCountry::ForRefresh);
}

void GetCountry::onSetUp() {
    auto* http = engine().find<platform::Http>();
    // Tested first, so that an offline start moves on at once instead of waiting for a request to
    // time out.
    if (!http || !http->internetReachable()) {
        NextScene();
        return;
    }
    // The client's timeouts bound the wait, so a server that never answers counts as offline.
    startSequence(GetCountryCode(http->get(linq, {.maxBytes = kLongestAnswer})));
}

// The request is taken by value so that the sequence owns it across frames; a reference to the
// caller's temporary would dangle after the first wait.
platform::Sequence GetCountry::GetCountryCode(platform::HttpRequest request) {
    while (!request.done())
        co_await nextFrame();
    const platform::HttpAnswer& answer = request.answer();
    Stats stats;
    if (!answer.ok) {
        log().info("country lookup failed: " + answer.error);
        NextScene();
        co_return;
    }
    if (!platform::readTextMembers(answer.body, stats)) {
        log().info("country lookup: the answer is not a JSON object");
        NextScene();
        co_return;
    }
    _return = stats.country;
    ForRefresh();
}

void GetCountry::ForRefresh() {
    // An empty code is ruled out first, so that an empty entry in Codes cannot match an answer
    // without a country.
    if (!_return.empty()) {
        for (const std::string& code : Codes) {
            // The comparison is exact, so "de" does not match "DE".
            if (code != _return) continue;
            log().info(code);
            OpenQ();
            return;
        }
    }
    NextScene();
}

void GetCountry::OpenQ() {
    // Tests that an answer exists, not what it is: a stored refusal skips the question too.
    if (prefs(*this).hasKey(keys::consentAnswer)) {
        NextScene();
    } else if (PanelQ) {
        PanelQ->setActive(true);
    } else {
        NextScene(); // a scene without its question must not hold the player here
    }
}

void GetCountry::OpenY() {
    if (PanelY) PanelY->setActive(true);
}

void GetCountry::OpenN() {
    if (PanelN) PanelN->setActive(true);
}

void GetCountry::ChangeConsentValue(int _int) {
    // Storing 0 also creates the key, so a player who refuses is not asked again.
    prefs(*this).setInt(keys::consentAnswer, _int);
}

void GetCountry::NextScene() {
    engine().loadScene(kMenuScene);
}

void GetCountry::LearnMore(const std::string& _url) {
    platform::openWithSystem(engine(), _url);
}

} // namespace ragride
