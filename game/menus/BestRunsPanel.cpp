/*
 * Builds its rows once and refills them in place whenever the level changes. onSetUp reads the
 * level list and instantiates the rows; Show, NextLevel and PreviousLevel pick a level and leave
 * the rest to fill, which rewrites the texts, pictures and replay list. A row's button passes its
 * index to Watch, which looks it up in the list the last fill left. The level list has to be read
 * before stepping or a stored level can take effect, since both are checked against its size.
 */
#include "game/menus/BestRunsPanel.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "game/Prefs.h"
#include "game/levels/SpawnerCatalog.h"
#include "game/scoring/BestRuns.h"
#include "game/ui/DamagePicture.h"
#include "game/ui/LocaleString.h"
#include "game/ui/LocalizationManager.h"
#include "platform/core/Scene.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/UiRect.h"

namespace ragride {

void BestRunsPanel::describe(platform::Describe<BestRunsPanel>& d) {
    d.field("row", &BestRunsPanel::row)
        .field("_content", &BestRunsPanel::_content)
        .field("rowHeight", &BestRunsPanel::rowHeight)
        .field("spacing", &BestRunsPanel::spacing)
        .field("_txtLevel", &BestRunsPanel::_txtLevel)
        .field("_empty", &BestRunsPanel::_empty)
        .field("_txtMessage", &BestRunsPanel::_txtMessage)
        .field("level", &BestRunsPanel::level)
        .operation("Show", &BestRunsPanel::Show)
        .operation("NextLevel", &BestRunsPanel::NextLevel)
        .operation("PreviousLevel", &BestRunsPanel::PreviousLevel)
        .operation("Watch", &BestRunsPanel::Watch);
}

namespace {

// Gives null when the row has no such child or the child holds no text, so callers test the result
// and a row template may leave a column out.
platform::Text* textOf(platform::SceneObject& rowObject, const char* child) {
    platform::SceneObject* o = rowObject.find(child);
    return o ? o->componentInChildren<platform::Text>(true) : nullptr;
}

std::string localDate(double seconds) {
    // Rounding down rather than towards zero keeps times before the epoch in the right second:
    // -0.5 becomes -1, not 0.
    std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace

void BestRunsPanel::onSetUp() {
    levels_ = readSpawnerCatalog(engine()).levels;
    platform::SceneObject& content = _content ? *_content : object();
    // Without a row template no rows are made, and fill then has only the panel's own texts to
    // update.
    for (int i = 0; i < kBestRunsKept && row; ++i) {
        platform::SceneObject& r = scene().instantiate(*row, &content);
        r.name = "Row[" + std::to_string(i) + "]";
        if (auto* rect = r.get<platform::UiRect>()) {
            rect->anchorMin = {0, 1};
            rect->anchorMax = {1, 1};
            rect->pivot = {0.5f, 1};
            rect->size = {0, rowHeight};
            // Offsets run downwards from the top edge: with the default height 124 and spacing 8,
            // the first three rows sit at 0, -132 and -264.
            rect->position = {0, -static_cast<float>(i) * (rowHeight + spacing)};
        }
        if (platform::SceneObject* watch = r.find("Watch")) {
            if (auto* button = watch->get<platform::Button>()) {
                // The handler holds a Ref and tests it on the click instead of relying on a bare
                // pointer to the panel. The row number is captured by value, so the button keeps
                // its own index after the loop moves on.
                platform::Ref<BestRunsPanel> self = this;
                button->clicked.add([self, i] {
                    if (self) self->Watch(i);
                });
            }
        }
        rows_.emplace_back(&r);
    }
    fill();
}

void BestRunsPanel::Show() {
    auto& store = prefs(*this);
    level = store.hasKey(keys::chosenLevel) ? store.getInt(keys::chosenLevel) : 0;
    // A stored level outside the current list falls back to the first one.
    if (level < 0 || static_cast<std::size_t>(level) >= levels_.size()) level = 0;
    object().setActive(true);
    fill();
}

void BestRunsPanel::NextLevel() {
    if (levels_.empty()) return;
    // Wraps at the end: with five levels, 4 is followed by 0.
    level = (level + 1) % static_cast<int>(levels_.size());
    fill();
}

void BestRunsPanel::PreviousLevel() {
    if (levels_.empty()) return;
    int n = static_cast<int>(levels_.size());
    // n is added first because the remainder of a negative number is negative in C++: with five
    // levels, 0 gives (0 + 5 - 1) % 5 = 4, where -1 % 5 would give -1.
    level = (level + n - 1) % n;
    fill();
}

// The fallback serves both when the scene has no manager and when the manager has no word for the
// key. Level and vehicle names are passed as key and fallback alike, so an untranslated name shows
// as it is.
std::string BestRunsPanel::word(const std::string& key, const std::string& fallback) const {
    if (auto* manager = LocalizationManager::forScene(scene())) {
        if (auto w = manager->GetWord(key)) return *w;
    }
    return fallback;
}

void BestRunsPanel::fill() {
    if (_txtMessage) _txtMessage->text.clear();
    if (_txtLevel) {
        // level is a public, described field and onSetUp fills without checking it, so the range
        // is tested here again. An unknown or nameless level shows its number.
        bool known = level >= 0 && static_cast<std::size_t>(level) < levels_.size();
        std::string name = known ? levels_[static_cast<std::size_t>(level)] : std::string();
        _txtLevel->text = name.empty() ? std::to_string(level) : word(name, name);
    }
    std::vector<BestRun> runs = readBestRuns(prefs(*this), level);
    // Emptied before the rows are refilled, so that Watch cannot reach a replay of the level shown
    // before.
    replays_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        platform::SceneObject* r = rows_[i].get();
        if (!r) continue;
        bool shown = i < runs.size();
        // Spare rows are hidden, not destroyed, so they can come back for a level with more runs:
        // two runs in three rows hide the third.
        r->setActive(shown);
        if (!shown) continue;
        const BestRun& run = runs[i];
        replays_.push_back(run.replay);
        if (auto* t = textOf(*r, "Rank")) t->text = std::to_string(i + 1);
        if (auto* t = textOf(*r, "Score")) t->text = std::to_string(run.score);
        if (auto* t = textOf(*r, "Details")) {
            char air[16];
            std::snprintf(air, sizeof air, "%.1f", static_cast<double>(run.airSeconds));
            std::string vehicle = run.vehicleName.empty() ? std::to_string(run.vehicle)
                                                          : word(run.vehicleName, run.vehicleName);
            t->text = word("best.hits", "hits") + " " + std::to_string(run.hits) + "  ·  " +
                      word("best.fractures", "fractures") + " " + std::to_string(run.fractures) + "  ·  " +
                      word("best.parts", "parts") + " " + std::to_string(run.parts) + "\n" +
                      word("best.air", "air") + " " + std::to_string(run.air) + " (" + air + " s)\n" +
                      vehicle + "  ·  " + localDate(run.date);
        }
        if (platform::SceneObject* p = r->find("Picture")) {
            if (auto* picture = p->get<DamagePicture>()) {
                picture->bones = run.bones;
                picture->harm = run.harm;
            }
        }
    }
    if (_empty) _empty->setActive(runs.empty());
    // The panel opens on the best run's watch button.
    if (auto* group = object().get<platform::FocusGroup>(); group && !rows_.empty() && rows_[0]) {
        if (platform::SceneObject* watch = rows_[0]->find("Watch"); watch && !runs.empty())
            group->firstSelected = watch;
    }
}

void BestRunsPanel::Watch(int index) {
    // The limit is the number of replays listed, not of rows: with one run shown, index 1 is
    // ignored without a message.
    if (index < 0 || static_cast<std::size_t>(index) >= replays_.size()) return;
    auto* shelf = engine().find<platform::ReplayShelf>();
    using Refusal = platform::ReplayShelf::Refusal;
    // A missing shelf is reported like a missing replay. The shelf is asked before the message
    // text is tested, so a panel without that text can still start a replay.
    Refusal refusal = shelf ? shelf->watch(replays_[static_cast<std::size_t>(index)]) : Refusal::Missing;
    if (!_txtMessage) return;
    switch (refusal) {
    case Refusal::None:
        _txtMessage->text.clear();
        break;
    case Refusal::Missing:
        _txtMessage->text = word("best.missing", "This replay is no longer in the replays folder.");
        break;
    case Refusal::Damaged:
        _txtMessage->text = word("best.damaged", "This replay file is damaged and cannot be played.");
        break;
    case Refusal::OtherBuild:
        _txtMessage->text =
            word("best.otherBuild", "This replay was recorded by another version of the game.");
        break;
    }
}

} // namespace ragride
