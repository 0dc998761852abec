/*
 * Hands the figure to the shared assembly functions, with the kHeroFeet limits.
 */
#include "game/ragdoll/Hero.h"

#include "game/ragdoll/RagdollAssembly.h"

namespace ragride {

void Hero::onCreate() {
    correctFeet(object(), kHeroFeet, hinges);
}

void Hero::IgnoreBody() {
    ignoreSelfCollision(object());
}

} // namespace ragride
