/*
 * Passes the call on to the manager that serves this object's scene; without a manager nothing
 * happens.
 */
#include "game/ui/LanguageBtn.h"

#include "game/ui/LocalizationManager.h"

namespace ragride {

void LanguageBtn::describe(platform::Describe<LanguageBtn>& d) {
    d.operation("NextLanguage", &LanguageBtn::NextLanguage);
}

void LanguageBtn::NextLanguage() {
    if (auto* manager = LocalizationManager::forScene(scene())) manager->NextLanguage();
}

} // namespace ragride
