/*
 * Fetches a word through the scene's manager and writes it to a label. Each failed lookup logs one
 * line and returns before the label is touched.
 */
#include "game/ui/LocaleString.h"

#include "game/ui/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace ragride {

void LocaleString::describe(platform::Describe<LocaleString>& d) {
    d.field("Key", &LocaleString::Key).operation("RefreshString", &LocaleString::RefreshString);
}

// This finds a word only if the manager's onCreate has already loaded the language file.
void LocaleString::onSetUp() {
    RefreshString();
}

void LocaleString::RefreshString() {
    if (Key.empty()) return; // a template's label, given its key where it is placed
    auto* label = object().componentInChildren<platform::Text>(true);
    LocalizationManager* manager = LocalizationManager::forScene(scene());
    if (!manager) {
        log().info("LocaleString " + object().path() + ": there is no language manager in the scene");
        return;
    }
    std::optional<std::string> word = manager->GetWord(Key);
    if (!word) {
        log().info("LocaleString " + object().path() + ": no word for the key '" + Key + "' in " +
                   manager->lang);
        return;
    }
    // The label is tested last, so a missing word is logged even where there is no label to fill.
    if (label) label->text = *word;
}

} // namespace ragride
