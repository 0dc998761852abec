// The one place that knows every engine subsystem's component types, so that data files can name
// bodies, sprites, texts, sounds and animators without the loader depending on any subsystem.
#pragma once

namespace platform {

class ComponentRegistry;

void registerEngineTypes(ComponentRegistry& registry);

} // namespace platform
