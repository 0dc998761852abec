// The game's camera: follows its target with a smoothed, look-ahead motion, at the zoom the player
// chose on the settings screen.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class Camera2DFollow : public platform::Behaviour<Camera2DFollow> {
public:
    static constexpr const char* kTypeName = "Camera2DFollow";
    static void describe(platform::Describe<Camera2DFollow>& d);

    platform::Ref<platform::SceneObject> target; // what the camera follows
    float damping = 1.0f;                        // smoothing time of the follow, seconds
    // How far ahead the camera looks when the target moves sideways, world units.
    float lookAheadFactor = 3.0f;
    float lookAheadReturnSpeed = 0.5f;   // how fast the look-ahead returns to zero, units per second
    float lookAheadMoveThreshold = 0.1f; // sideways move per frame above which the look-ahead is set
    float m_OffsetZ = 0;                 // depth between the camera and its target, taken at set-up
    platform::Vec3 m_LastTargetPosition;
    platform::Vec3 m_CurrentVelocity;
    platform::Vec3 m_LookAheadPos;
    bool isMainMenu = false; // the camera of the main menu
    float _camZoom = 0;      // the view size chosen at set-up

    void onSetUp() override;
    void onFrame(float frameTime) override;

    // The camera's half-height for a stored zoom setting.
    static float zoomFor(float sliderCam) { return 25 - sliderCam + 9; }
};

} // namespace ragride
