// A chooser of the main menu: one card for every level (or every vehicle) the game scene's spawner
// lists hold, each with a preview drawn from its template and its name from the language file (the
// key is the template's name, "levels/level0"). Choosing a card stores the choice ("curLevel" or
// "curPlayer"), marks the card and runs `onChosen`. A level's card shows the level's best kept score. With a
// shop badge linked, every item its price list sells gets a lock over its card (the `lock` template, a
// ButtonLevel) until it is bought.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/ui/Text.h"

namespace ragride {

class PushBadge;

class MenuChooser : public platform::Behaviour<MenuChooser> {
public:
    static constexpr const char* kTypeName = "MenuChooser";
    static void describe(platform::Describe<MenuChooser>& d);

    std::string list = "levels";                   // "levels" or "vehicles"
    platform::TemplateRef card;                    // one card; its children "Name", "Preview", "Selected"
    platform::Ref<platform::SceneObject> _content; // where the cards go; this object when not set
    int columns = 3;
    platform::Vec2 cardSize{250, 180};
    platform::Vec2 spacing{20, 20};
    int chosen = 0;
    platform::Ref<platform::Text> _txtChosen; // shows the chosen name elsewhere (the main panel)
    std::vector<platform::OperationCall> onChosen;
    platform::Ref<PushBadge> _prices; // the badge of this list, whose prices the locks ask
    platform::TemplateRef lock;       // laid over the card of every item for sale

    // Chooses the item with that number.
    void Choose(int index);
    // Starts the chosen level (a level chooser's play button).
    void Play();

    // The template names listed, by number.
    const std::vector<std::string>& items() const { return items_; }
    // The name shown for an item: its word in the current language, else its template name.
    std::string displayName(int index) const;

    void onSetUp() override;

private:
    void buildCards();
    void showChoice();
    const char* key() const;
    void addLock(platform::SceneObject& card, int index);
    // A level's card shows the best score kept for it.
    void showBest(platform::SceneObject& card, int index);

    std::vector<std::string> items_;
    std::vector<platform::Ref<platform::SceneObject>> cards_;
};

} // namespace ragride
