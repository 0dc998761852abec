/*
 * A click hands URL, unchanged, to the system opener.
 */
#include "game/services/LinkButton.h"

#include "platform/services/SystemOpener.h"

namespace ragride {

void LinkButton::OnClick() {
    platform::openWithSystem(engine(), URL);
}

} // namespace ragride
