// Reads a PNG file into pixels, so tests can look at screenshots the executable saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/PresentedGame.h"

namespace testing_support {

// Empty pixels (width 0) when the file cannot be read.
Pixels loadPng(const std::string& path);

// The bytes of a PNG of one colour (0xAARRGGBB), as a server would send it.
std::string pngBytes(int width, int height, std::uint32_t argb);

// How many distinct colours a frame has, as a rough measure of how much it shows.
std::size_t distinctColours(const Pixels& p);

} // namespace testing_support
