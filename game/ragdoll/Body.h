// A bone of a stick figure. Every collision is measured: depending on how hard it was, the bone
// releases its figure, tears itself off, sprays blood or dust, scores hits and fractures, knocks the
// figure out (slow motion) and pulses red for 1.4 s of game time. A bone that touches oil burns. A
// figure that keeps a damage tally (the rider) hears of every pulse, fracture and tear-off.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"

namespace ragride {

class DamageTally;
class EffectManager;
class Enemy;
class GameController;
class IGameManager;

class Body : public platform::Behaviour<Body> {
public:
    static constexpr const char* kTypeName = "Body";
    static void describe(platform::Describe<Body>& d);

    platform::Ref<platform::SceneObject> _bone; // the fracture overlay
    platform::Ref<platform::RigidBody> _body;   // this bone's rigid body
    platform::Ref<platform::Sprite> _sprite;    // this bone's own sprite
    bool attack = false;                        // a red pulse of this bone is running
    platform::Ref<platform::SceneObject> _fire; // the flame on this bone, while it burns
    float silaUdara = 0;                        // impact strength of the latest collision with contact points
    float _forceBounce = 1;                     // base of every threshold; 5 from set-up on
    platform::Ref<EffectManager> _eManager;     // effect templates, from the figure
    platform::Ref<GameController> _game_controller; // the score bank, for the blood setting
    platform::Ref<Enemy> _enemy;                    // the figure this bone belongs to
    platform::Ref<IGameManager> _iManager;          // the level-run manager, from the figure
    int curLevel = 0;                               // the level index the hits are weighed with
    int curTransport = 0;                           // the vehicle index the hits are weighed with

    void onSetUp() override;
    void onCollisionBegin(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

    // The red pulse of a hit with squared bone speed `velocity`: scores it (scoreHit), then flashes
    // the bone's colour for 1.4 s of game time. A pulse started while another runs on this bone ends
    // at once, scoring nothing.
    platform::Sequence RedAlert(float velocity);
    // The hit points of a hit with squared bone speed `q`; above the fracture threshold also its
    // fracture points, the fracture overlay and the figure's knock-out.
    void scoreHit(float q);

    // Hit points of a pulse, and fracture points of one above the fracture threshold.
    static int hitPoints(int level, int transport, float q);
    static int fracturePoints(int level, int transport, float q);

private:
    bool bloodOn() const;
    // The overlay's colour as a tint of its own: white leaves the bone-white drawing as it is.
    void tintOverlay(platform::Color tint);
    void hideOverlay();

    platform::Color overlayColor_;
    platform::Ref<DamageTally> tally_; // the figure's, when it keeps one (the rider)
};

} // namespace ragride
