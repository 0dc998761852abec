/*
 * Lists the component types of the animation module, here just Animator.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"

namespace platform {

std::vector<const TypeInfo*> animationComponentTypes() {
    return {&TypeInfo::of<Animator>()};
}

} // namespace platform
