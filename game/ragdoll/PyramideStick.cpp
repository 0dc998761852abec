/*
 * Polls the supports each frame; once one is limp, it calls UpStandStick and stops watching for
 * good.
 */
#include "game/ragdoll/PyramideStick.h"

#include "game/ragdoll/Enemy.h"

namespace ragride {

void PyramideStick::onFrame(float) {
    if (activate) return;
    Enemy* self = get<Enemy>();
    for (auto& support : _pForse) {
        if (!support || !support->sleep) continue;
        if (self) self->UpStandStick();
        activate = true;
    }
}

} // namespace ragride
