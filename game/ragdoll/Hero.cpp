#include "game/ragdoll/Hero.h"

#include "game/ragdoll/RagdollAssembly.h"

namespace ragride {

void Hero::onCreate() {
    hinges = correctFeet(object(), kHeroFeet);
}

void Hero::IgnoreBody() {
    ignoreSelfCollision(object());
}

} // namespace ragride
