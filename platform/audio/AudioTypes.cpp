/*
 * Lists the type descriptions of the audio components, here AudioSource alone.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"

namespace platform {

std::vector<const TypeInfo*> audioComponentTypes() {
    return {&TypeInfo::of<AudioSource>()};
}

} // namespace platform
