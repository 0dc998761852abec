/*
 * Chooses a language and loads the word maps on creation, then answers lookups from memory. Labels
 * reach the manager through forScene and pull their words with GetWord. NextLanguage changes the
 * current code, stores it and makes the scene's labels pull again; the file is not read a second
 * time.
 */
#include "game/ui/LocalizationManager.h"

#include <algorithm>

#include "game/Prefs.h"
#include "game/ui/LocaleString.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SystemLanguage.h"
#include "platform/data/TextAssets.h"

namespace ragride {

platform::Ref<LocalizationManager> LocalizationManager::instance;

void LocalizationManager::describe(platform::Describe<LocalizationManager>& d) {
    d.field("tags", &LocalizationManager::tags)
        .field("languageFile", &LocalizationManager::languageFile)
        .field("lang", &LocalizationManager::lang)
        .operation("SetLang", &LocalizationManager::SetLang)
        .operation("NextLanguage", &LocalizationManager::NextLanguage);
}

LocalizationManager* LocalizationManager::forScene(const platform::Scene& scene) {
    if (LocalizationManager* last = instance.get(); last && last->inScene() && &last->scene() == &scene)
        return last;
    return scene.findFirst<LocalizationManager>();
}

void LocalizationManager::Lang(const std::string& value) {
    prefs(*this).setString(keys::language, value);
    lang = value;
}

// Labels are not refreshed here: a caller that changes the language while they are showing has to
// do that, as NextLanguage does.
void LocalizationManager::SetLang(const std::string& lan) {
    auto& store = prefs(*this);
    store.setString(keys::language, lan);
    lang = store.getString(keys::language);
}

std::optional<std::string> LocalizationManager::GetWord(const std::string& key) const {
    return GetWord(lang, key);
}

std::optional<std::string> LocalizationManager::GetWord(const std::string& lan,
                                                        const std::string& key) const {
    auto language = languages.find(lan);
    if (language == languages.end()) return std::nullopt;
    auto word = language->second.find(key);
    if (word == language->second.end()) return std::nullopt;
    return word->second;
}

// Reads only the key that NextLanguage writes, not the one SetLang writes. A stored value other
// than RU or EN is passed over and the system language decides.
std::string LocalizationManager::startLanguage() const {
    auto& store = prefs(*this);
    if (store.hasKey(keys::playerLanguage)) {
        std::string chosen = store.getString(keys::playerLanguage);
        if (chosen == "RU" || chosen == "EN") return chosen;
    }
    std::string system = platform::systemLanguage();
    // Only the first two letters count, in either case, so "ru", "RU" and "Russian" all match. The
    // size test keeps the indexing within the string.
    bool russian = system.size() >= 2 && (system[0] == 'r' || system[0] == 'R') &&
                   (system[1] == 'u' || system[1] == 'U');
    return russian ? "RU" : "EN";
}

void LocalizationManager::NextLanguage() {
    // With no codes `tags.front()` below would be undefined behaviour.
    if (tags.empty()) return;
    auto at = std::find(tags.begin(), tags.end(), lang);
    // Wraps round: with RU and EN, RU leads to EN and EN back to RU. A current code that is not in
    // the list leads to the first one. The test for `end()` comes first because `at + 1` is not
    // valid there.
    std::string next = at == tags.end() || at + 1 == tags.end() ? tags.front() : *(at + 1);
    SetLang(next);
    // Makes the choice last: startLanguage looks at this key the next time a manager is created.
    prefs(*this).setString(keys::playerLanguage, next);
    // Hidden panels too: they show the new words when they open.
    for (platform::SceneObject* o : scene().allObjects()) {
        for (LocaleString* label : o->getAll<LocaleString>())
            label->RefreshString();
    }
}

void LocalizationManager::onCreate() {
    instance = this;
    SetLang(startLanguage());
    // Cleared before the read, so if the file cannot be had, lookups give nothing rather than
    // words from an earlier load.
    languages.clear();

    std::string error;
    auto* assets = engine().find<platform::TextAssets>();
    std::optional<std::string> text = assets ? assets->read(languageFile, error) : std::nullopt;
    if (!text) {
        log().info("LocalizationManager: no language file: " + (assets ? error : "no assets folder"));
        return;
    }
    LanguageLoad load = loadLanguageFile(*text, tags);
    // Taken over even when the load met a problem, so the words read before it can still be looked
    // up.
    languages = std::move(load.languages);
    if (!load.problem.empty()) {
        log().info("LocalizationManager: " + languageFile +
                   (load.line ? ":" + std::to_string(load.line) : std::string()) + ": " + load.problem +
                   "; the rest of the file is not read");
    }
}

} // namespace ragride
