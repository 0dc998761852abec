/*
 * Adds a drivable vehicle to the ragdoll scene. The constructor connects scripted input, lays the
 * ground and adopts a spawner holding one vehicle template, then runs a step so the spawner gets
 * its first frame. The template is built from a body and two wheels, and `templates` keeps it
 * alive outside the scene.
 */
#include "tests/support/VehicleGame.h"

#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"

namespace testing_support {

VehicleGame::VehicleGame(VehicleTuning tuning, float groundTop) {
    engine.provide(input);
    loop.stages().readInput = [this] { input.commit(script.next()); };
    effects->_smoke = effect("Smoke");
    ground(groundTop, 400);

    auto spawner = std::make_unique<platform::SceneObject>("Transport");
    auto& t = spawner->add<ragride::TransportManager>();
    // The template list is filled before adopt(), so the spawner never enters the scene without a
    // vehicle to offer.
    t.transport = {vehicleTemplate(tuning)};
    transport = &t;
    scene().adopt(std::move(spawner));
    steps(1);
}

platform::SceneObject* VehicleGame::vehicleTemplate(const VehicleTuning& tuning) {
    auto root = std::make_unique<platform::SceneObject>("Vehicle");
    auto& body = root->createChild("Body");
    auto& rb = body.add<platform::RigidBody>();
    rb.mass = 4;
    // The corners run counter-clockwise and form a box 3 wide and 0.7 high.
    body.add<platform::PolygonCollider>().paths = {
        {{-1.5f, -0.3f}, {1.5f, -0.3f}, {1.5f, 0.4f}, {-1.5f, 0.4f}}};
    body.add<ragride::Chassis>();
    auto& car = body.add<ragride::carController>();
    car.speedF = tuning.speedF;
    car.speedB = tuning.speedB;
    car.torqueF = tuning.torqueF;
    car.torqueB = tuning.torqueB;
    car.stepSpeed = tuning.stepSpeed;
    car.TractionFront = tuning.front;
    car.TractionBack = tuning.back;
    car.isNitro = tuning.nitro;
    // The wheels come after the body because their joints need its RigidBody. Their centres at y =
    // -0.6 less the 0.5 radius put the bottoms at -1.1, the default ground height.
    car.frontwheel = &wheel(*root, "FrontWheel", {1.1f, -0.6f}, rb);
    car.backwheel = &wheel(*root, "BackWheel", {-1.1f, -0.6f}, rb);
    templates.push_back(std::move(root));
    return templates.back().get();
}

platform::WheelJoint& VehicleGame::wheel(platform::SceneObject& root, const char* name, platform::Vec2 at,
                                         platform::RigidBody& chassis) {
    auto& o = root.createChild(name);
    o.setLocalPosition({at, 0});
    o.add<platform::RigidBody>().mass = 1;
    o.add<platform::CircleCollider>().radius = 0.5f;
    o.add<ragride::Chassis>();
    o.add<ragride::ChassisConnect>();
    auto& joint = o.add<platform::WheelJoint>();
    joint.connectedBody = &chassis;
    joint.suspensionFrequency = 4;
    return joint;
}

bool VehicleGame::wheelsDown() {
    auto& c = car();
    // The size test comes first, so entries 0 and 1 are read only when they exist.
    return c._chassis.size() >= 2 && c._chassis[0]->_onGround && c._chassis[1]->_onGround;
}

} // namespace testing_support
