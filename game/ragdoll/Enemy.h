// The root of a stick figure: assembles the figure, hands itself to every bone, holds the figure
// frozen, running or hanging until something reaches it, counts its first hit with a cry and slow
// motion, and turns it into a limp ragdoll. Bones read the shared services and the flags from here.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Recycled.h"
#include "platform/physics/HingeJoint.h"

namespace ragride {

class EffectManager;
class IGameManager;
class SoundManager;

class Enemy : public platform::Behaviour<Enemy> {
public:
    static constexpr const char* kTypeName = "Enemy";
    static void describe(platform::Describe<Enemy>& d);

    bool sleep = false;                          // limp: contacts on the root no longer change its state
    bool live = false;                           // the first hit is still to be counted
    bool sedan = false;                          // seated: starts limp
    bool anim = false;                           // moved by the root's animation controller, may run
    bool hang = false;                           // hangs on distance or fixed joints inside the figure
    platform::Ref<platform::AudioSource> _audio; // the figure's voice, on the root
    bool noStatic = false;                       // when false the bodies are frozen at creation
    platform::Ref<EffectManager> _eManager;      // the scene's effect templates; read by the bones
    platform::Ref<IGameManager> _iManager;       // the scene's level-run manager; read by the bones
    platform::Ref<SoundManager> _sounds;         // the scene's sounds, for the cry of the first hit
    bool _fallen = false;                        // starts fallen: the first hit never counts
    // The figure's hinge joints, in hierarchy order; listed again in each spawned copy, so kept in
    // recycled storage.
    platform::RecycledVector<platform::Ref<platform::HingeJoint>> hinges;
    float _pitch = 0;    // the voice pitch last applied
    bool offRun = false; // the running parts are gone

    // True freezes every body of the figure (kinematic, no gravity); false hands them to physics.
    // Bodies on layer 12 are left as they are.
    void WakeUpEnemy(bool _on);
    // Removes the running parts: the animation, the root's capsule and the root's body.
    void OffRun();
    // Lets go of everything the figure hangs on.
    void OffHang();
    // Makes a standing figure collapse (a figure it stood on went limp).
    void UpStandStick();
    // Hands the figure to physics for good: every body dynamic under gravity, the running parts
    // gone, `sleep` set. What a hit, the first trigger contact and the other releases all do.
    void goLimp();
    // Makes the figure limp from an animation event or another scene binding.
    void OnAwake();

    void onCreate() override;
    void onFrame(float frameTime) override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    void FindBody();
};

} // namespace ragride
