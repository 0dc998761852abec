// The words of the user interface in the player's language: loads the language file when its scene
// is created, picks Russian or English, and answers word lookups for the labels (LocaleString).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/LanguageFile.h"
#include "platform/core/Component.h"

namespace ragride {

class LocalizationManager : public platform::Behaviour<LocalizationManager> {
public:
    static constexpr const char* kTypeName = "LocalizationManager";
    static void describe(platform::Describe<LocalizationManager>& d);

    // The manager created last, which the labels ask.
    static platform::Ref<LocalizationManager> instance;
    // The manager the labels of `scene` ask: the last one made, when it belongs to that scene (an
    // engine watching a replay beside the game has its own scene and manager), else the scene's.
    static LocalizationManager* forScene(const platform::Scene& scene);

    std::vector<std::string> tags{"RU", "EN"}; // the language codes to load, as named in the file
    std::string languageFile;                  // the language file, in the assets folder
    std::string lang;                          // the current language code
    std::map<std::string, WordMap> languages;  // code → key → word

    const std::string& Lang() const { return lang; }
    void Lang(const std::string& value);
    std::string GetLang() const { return lang; }
    // Stores the language and takes it back from the store.
    void SetLang(const std::string& lan);
    // The word for a key in the current language, or in `lan`; nothing when that language or key
    // was not loaded.
    std::optional<std::string> GetWord(const std::string& key) const;
    std::optional<std::string> GetWord(const std::string& lan, const std::string& key) const;

    // The language the player picked in the settings, or the system's: "RU" for Russian, else "EN".
    std::string startLanguage() const;
    // Switches between the loaded languages (settings), keeps the choice and refills every label.
    void NextLanguage();

    void onCreate() override;
};

} // namespace ragride
