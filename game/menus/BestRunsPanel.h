// The "best runs" panel of the main menu: the three best runs of a level, best first, each with its
// score and the parts it is made of, the vehicle, the date, its damage picture and a watch button;
// arrows step through the levels. Watching asks the replay shelf to play the run's replay; a replay
// that cannot be played (gone, damaged, of another version) is refused with a line in the panel.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ragride {

class BestRunsPanel : public platform::Behaviour<BestRunsPanel> {
public:
    static constexpr const char* kTypeName = "BestRunsPanel";
    static void describe(platform::Describe<BestRunsPanel>& d);

    platform::TemplateRef row; // one run; children "Rank", "Score", "Details", "Picture", "Watch"
    platform::Ref<platform::SceneObject> _content; // where the rows go; this object when not set
    float rowHeight = 124;
    float spacing = 8;
    platform::Ref<platform::Text> _txtLevel;     // the level's name
    platform::Ref<platform::SceneObject> _empty; // shown while the level has no kept run
    platform::Ref<platform::Text> _txtMessage;   // why a replay could not be watched
    int level = 0;                               // the level shown

    // Shows the chosen level's runs (the panel's opening).
    void Show();
    void NextLevel();
    void PreviousLevel();
    // Watches the run in that row.
    void Watch(int index);

    void onSetUp() override;

private:
    void fill();
    std::string word(const std::string& key, const std::string& fallback) const;

    std::vector<std::string> levels_;
    std::vector<platform::Ref<platform::SceneObject>> rows_;
    std::vector<std::string> replays_; // of the rows shown
};

} // namespace ragride
