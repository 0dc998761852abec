// The tags and physics layers the game's components compare on contact. Scene objects carry them;
// the code reads them only through these names, so each has one spelling.
#pragma once

namespace ragride {

// Tags.
inline constexpr const char* kConcreteTag =
    "Concrete"; // ground and walls: never release a figure, never break a vehicle
inline constexpr const char* kEnemyTag = "Enemy";         // bones of figures
inline constexpr const char* kFinishTag = "Finish";       // the finish area
inline constexpr const char* kNitroTag = "Nitro";         // nitro strips
inline constexpr const char* kOilTag = "Oil";             // oil patches: bones catch fire
inline constexpr const char* kSawTag = "Saw";             // saw blades: blood
inline constexpr const char* kVehicleTag = "Vechicle";    // the player vehicle's colliders
inline constexpr const char* kCharacterTag = "Character"; // a bullet bursts in such a trigger area
inline constexpr const char* kFireTag = "Fire";           // sets off TNT
inline constexpr const char* kFurnitureTag = "Furniture"; // furniture props: never knock each other loose

// Layers.
inline constexpr int kVehicleLayer = 9;           // the player's vehicle
inline constexpr int kGroundLayer = 11;           // contact with it counts as standing on the ground
inline constexpr int kUntouchedLayer = 12;        // bodies a figure's freeze and release leave alone
inline constexpr int kIgnoredByTriggerLayer = 14; // colliders a figure root's trigger ignores

} // namespace ragride
