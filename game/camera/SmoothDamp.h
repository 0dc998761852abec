// The critically damped spring that cameras follow with: it approaches a goal in about `smoothTime`
// seconds and settles on a still goal without overshooting it.
#pragma once

#include "platform/core/Math.h"

namespace ragride {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
platform::Vec3 smoothDamp(platform::Vec3 current, platform::Vec3 target, platform::Vec3& velocity,
                          float smoothTime, float dt);

} // namespace ragride
