// The damage picture: the rider as a stick figure, every bone coloured by what the run did to it
// (untouched, hit, fractured, torn off; a fractured bone also shows a crack, a torn-off one lies
// apart from the body), with the count of each beside it in the player's language. The figure is
// drawn from its template, the damage comes from a list of bones (a kept best run) or, on the result
// table, from the rider's tally when the picture is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiGraphic.h"

namespace ragride {

class DamagePicture : public platform::Behaviour<DamagePicture>, public platform::UiGraphic {
public:
    static constexpr const char* kTypeName = "DamagePicture";
    static void describe(platform::Describe<DamagePicture>& d);

    std::string figure = "figures/stickman"; // the template the figure is drawn from
    std::vector<std::string> bones;          // the damage shown: the bones by name
    std::vector<int> harm;                   // and what happened to each (a Harm)
    bool fromRider = false;                  // take the rider's tally whenever the picture is shown
    bool legend = true;                      // the counts beside the figure
    float margin = 8;                        // reference units left free around it
    // By Harm: untouched, hit, fractured, torn off.
    std::vector<platform::Color> colors{platform::Color::rgb(0xC9CED3), platform::Color::rgb(0xF2C230),
                                        platform::Color::rgb(0xD9412B), platform::Color::rgb(0x7A1010)};
    // The legend's words, by Harm, from the language file.
    std::vector<std::string> keys{"damage.untouched", "damage.hit", "damage.fractured", "damage.tornOff"};

    void onEnable() override;
    void drawUi(platform::Canvas& canvas, platform::Rect screen, float pixelScale) const override;

    // Copies the damage of the rider of the scene's vehicle now.
    void takeRider();

private:
    struct Bone {
        std::string name;
        std::vector<platform::Vec2> outline; // in the template root's space, y up
        platform::Vec2 joint;                // where the bone hangs on its parent
        platform::Vec2 centre;
        bool round = false; // the head
    };
    void gather() const;
    const std::string& word(int harmIndex) const;

    mutable std::string gathered_;
    mutable std::vector<Bone> shapes_;
    mutable platform::Vec2 min_, max_, middle_;
    // Kept between frames, so that drawing the picture takes nothing from the heap once shown: the
    // points of a bone or a crack on screen, and the legend's words with the language they are in.
    mutable std::vector<platform::Vec2> points_;
    mutable std::vector<std::string> words_;
    mutable std::string wordsLang_;
    mutable bool wordsLooked_ = false;
};

} // namespace ragride
