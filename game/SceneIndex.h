// The scenes of the game by their index in the scene list.
#pragma once

namespace ragride::scenes {
inline constexpr int launch = 0; // the launch counter, then on to the menu
inline constexpr int menu = 1;   // the main menu
inline constexpr int game = 2;   // one level run
} // namespace ragride::scenes
