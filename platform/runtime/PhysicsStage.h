// Plugs a physics world into the engine and the frame loop: the world becomes the engine's physics
// service and is stepped once per fixed step, and each scene starts from an empty world. The world
// must outlive the engine's scene.
#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/FrameLoop.h"

namespace platform {

void attachPhysics(Engine& engine, FrameLoop& loop, PhysicsWorld& world);

} // namespace platform
