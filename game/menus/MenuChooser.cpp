/*
 * Lays out a grid of cards from the spawner catalog and keeps the stored choice and its marks in
 * step. Set-up reads the names, restores or replaces the stored choice, builds the cards and only
 * then marks one, because marking walks the finished cards. An item's number is its index in
 * items_, cards_ and the price list alike, and it is also what the store holds. A click returns
 * through Choose, which stores the number, redraws the marks and then runs the linked calls.
 */
#include "game/menus/MenuChooser.h"

#include "game/Prefs.h"
#include "game/SceneIndex.h"
#include "game/levels/SpawnerCatalog.h"
#include "game/menus/ChooserPreview.h"
#include "game/menus/MainMenu.h"
#include "game/scoring/BestRuns.h"
#include "game/shop/ButtonLevel.h"
#include "game/shop/PushBadge.h"
#include "game/shop/ShopItems.h"
#include "game/ui/LocaleString.h"
#include "game/ui/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/UiRect.h"

namespace ragride {

void MenuChooser::describe(platform::Describe<MenuChooser>& d) {
    d.field("list", &MenuChooser::list)
        .field("card", &MenuChooser::card)
        .field("_content", &MenuChooser::_content)
        .field("columns", &MenuChooser::columns)
        .field("cardSize", &MenuChooser::cardSize)
        .field("spacing", &MenuChooser::spacing)
        .field("chosen", &MenuChooser::chosen)
        .field("_txtChosen", &MenuChooser::_txtChosen)
        .field("onChosen", &MenuChooser::onChosen)
        .field("_prices", &MenuChooser::_prices)
        .field("lock", &MenuChooser::lock)
        .needsOnTemplate({"ButtonLevel"})
        .operation("Choose", &MenuChooser::Choose)
        .operation("Play", &MenuChooser::Play);
}

// Any list name other than "vehicles" falls back to the level key, just as onSetUp then takes the
// catalog's levels.
const char* MenuChooser::key() const {
    return list == "vehicles" ? keys::chosenVehicle : keys::chosenLevel;
}

void MenuChooser::onSetUp() {
    SpawnerCatalog catalog = readSpawnerCatalog(engine());
    items_ = list == "vehicles" ? catalog.vehicles : catalog.levels;
    if (list != "levels" && list != "vehicles")
        log().info("MenuChooser " + object().path() + ": list '" + list + "' is neither levels nor vehicles");

    auto& store = prefs(*this);
    if (store.hasKey(key())) chosen = store.getInt(key());
    // The range is tested before the name, so the index is valid when it is used. With 5 items a
    // stored 7 fails, and so does the number of an empty slot.
    bool valid = chosen >= 0 && chosen < static_cast<int>(items_.size()) &&
                 !items_[static_cast<std::size_t>(chosen)].empty();
    // When the catalog gives no items at all, the stored choice is left untouched.
    if (!valid && !items_.empty()) {
        // A choice from a build with more items (or a damaged store): the first one, remembered.
        log().info("MenuChooser: there is no " + std::string(list == "vehicles" ? "vehicle " : "level ") +
                   std::to_string(chosen) + "; choosing 0");
        chosen = 0;
        store.setInt(key(), chosen);
    }
    buildCards();
    showChoice();
}

void MenuChooser::buildCards() {
    platform::SceneObject& content = _content ? *_content : object();
    // At least one column, since the row and column below come from dividing by it.
    int cols = std::max(1, columns);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].empty() || !card) {
            // An empty reference holds the place, so that cards_[i] goes on belonging to
            // items_[i].
            cards_.emplace_back();
            continue;
        }
        platform::SceneObject& c = scene().instantiate(*card, &content);
        c.name = "Card[" + std::to_string(i) + "]";
        int index = static_cast<int>(i);
        if (auto* rect = c.get<platform::UiRect>()) {
            // Rows from the top, left to right, the whole grid centred on the content.
            int rows = (static_cast<int>(items_.size()) + cols - 1) / cols;
            // With fewer items than columns only the used columns count: 2 items in 3 columns give
            // a width of 2 * 250 + 20 = 520 and stay centred.
            int shown = std::min(cols, static_cast<int>(items_.size()));
            int row = index / cols, col = index % cols;
            rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
            rect->pivot = {0.5f, 0.5f};
            rect->size = cardSize;
            float width = static_cast<float>(shown) * cardSize.x + static_cast<float>(shown - 1) * spacing.x;
            float height = static_cast<float>(rows) * cardSize.y + static_cast<float>(rows - 1) * spacing.y;
            // Seven items in 3 columns of 250 x 180 cards, 20 apart, make 3 rows, 790 wide and 580
            // high. Card 0 lies at (-395 + 125, 290 - 90) = (-270, 200), and card 4, in row 1 and
            // column 1, at (0, 0). Empty slots are counted too, so they leave a hole in the grid.
            rect->position = {
                -width / 2 + cardSize.x / 2 + static_cast<float>(col) * (cardSize.x + spacing.x),
                height / 2 - cardSize.y / 2 - static_cast<float>(row) * (cardSize.y + spacing.y)};
        }
        if (platform::SceneObject* name = c.find("Name")) {
            if (auto* text = name->componentInChildren<platform::Text>(true)) text->text = items_[i];
            auto* label = name->get<LocaleString>();
            // A card template without a LocaleString gets one here, so every "Name" child carries
            // its key.
            if (!label) label = &name->add<LocaleString>();
            label->Key = items_[i];
            label->RefreshString();
        }
        if (auto* preview = c.componentInChildren<ChooserPreview>(true)) preview->templateName = items_[i];
        showBest(c, index);
        if (auto* button = c.get<platform::Button>()) {
            // The button may outlive the chooser, so the handler holds a reference it can test
            // instead of a bare this. The index is copied, as the loop's variable is gone by the
            // time of a click.
            platform::Ref<MenuChooser> self = this;
            button->clicked.add([self, index] {
                if (self) self->Choose(index);
            });
        }
        addLock(c, index);
        cards_.emplace_back(&c);
    }
}

// Hides the "Best" child while the level has no kept run; otherwise the first run in the list
// supplies the figure. On a vehicle card the child stays as the template has it.
void MenuChooser::showBest(platform::SceneObject& card, int index) {
    platform::SceneObject* best = card.find("Best");
    if (!best || list != "levels") return;
    std::vector<BestRun> runs = readBestRuns(prefs(*this), index);
    best->setActive(!runs.empty());
    if (runs.empty()) return;
    if (platform::SceneObject* value = best->find("Value")) {
        if (auto* text = value->get<platform::Text>()) text->text = std::to_string(runs.front().score);
    }
}

// Items beyond the end of the price list get no lock. With prices {0, 500}, item 0 is free, item 1
// gets a lock at 500 and item 2 gets none.
void MenuChooser::addLock(platform::SceneObject& card, int index) {
    if (!_prices || !lock || static_cast<std::size_t>(index) >= _prices->price.size()) return;
    int price = _prices->price[static_cast<std::size_t>(index)];
    if (price <= 0) return; // free from the start
    platform::SceneObject& l = scene().instantiate(*lock, &card);
    l.name = "Lock";
    if (auto* button = l.get<ButtonLevel>()) {
        // The key is made from the kind as well as the number, because both lists count from 0.
        button->Name = itemKey(list == "vehicles" ? kVehicleItems : kLevelItems, index);
        button->price = price;
    }
}

// Sets the mark on every card, not just the new one, so the previous choice loses its mark and the
// method can be called again at any time.
void MenuChooser::showChoice() {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (!cards_[i]) continue;
        if (platform::SceneObject* mark = cards_[i]->find("Selected"))
            mark->setActive(static_cast<int>(i) == chosen);
    }
    if (_txtChosen) {
        // A label in the player's language, so that a switch of language renames it too.
        _txtChosen->text = displayName(chosen);
        platform::SceneObject& o = _txtChosen->object();
        auto* label = o.get<LocaleString>();
        if (!label) label = &o.add<LocaleString>();
        label->Key = chosen >= 0 && static_cast<std::size_t>(chosen) < items_.size()
                         ? items_[static_cast<std::size_t>(chosen)]
                         : std::string();
    }
    // The panel opens on the chosen card.
    platform::SceneObject& content = _content ? *_content : object();
    if (auto* group = content.componentInParents<platform::FocusGroup>();
        group && chosen >= 0 && static_cast<std::size_t>(chosen) < cards_.size())
        group->firstSelected = cards_[static_cast<std::size_t>(chosen)];
}

// Gives an empty string for a number outside the list, and the template name when the scene has no
// localization manager or the manager has no word for it.
std::string MenuChooser::displayName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return {};
    const std::string& name = items_[static_cast<std::size_t>(index)];
    if (auto* manager = LocalizationManager::forScene(scene())) {
        if (auto word = manager->GetWord(name)) return *word;
    }
    return name;
}

// Numbers outside the list and empty slots are ignored, leaving the old choice in force. The
// linked calls run last, so they find the new choice already stored and marked. Choosing the same
// card again runs them again.
void MenuChooser::Choose(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size() ||
        items_[static_cast<std::size_t>(index)].empty())
        return;
    chosen = index;
    prefs(*this).setInt(key(), chosen);
    showChoice();
    platform::invokeAll(onChosen);
}

void MenuChooser::Play() {
    // With a MainMenu in the scene its NewGame does the work; otherwise the same two steps are
    // done here, the store first and then the load.
    if (auto* menu = scene().findFirst<MainMenu>()) {
        menu->NewGame(chosen);
    } else {
        prefs(*this).setInt(keys::chosenLevel, chosen);
        engine().loadScene(scenes::game);
    }
}

} // namespace ragride
