/*
 * Gathers pointers to the type descriptions of the drawing layer's eight components, from the
 * camera to the full-screen effects; a component type added to this layer has to be listed here to
 * be handed on with them.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Greyscale.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sprite.h"
#include "platform/render/Vignette.h"

namespace platform {

std::vector<const TypeInfo*> renderComponentTypes() {
    return {&TypeInfo::of<Camera>(),   &TypeInfo::of<Sprite>(),       &TypeInfo::of<LineRenderer>(),
            &TypeInfo::of<Mesh>(),     &TypeInfo::of<MeshRenderer>(), &TypeInfo::of<ParticleEmitter>(),
            &TypeInfo::of<Vignette>(), &TypeInfo::of<Greyscale>()};
}

} // namespace platform
