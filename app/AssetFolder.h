// Where the game's data files are: the folder given on the command line, else an assets/ folder
// beside the executable or beside its folder (build/ragride finds the checkout's assets/), else
// the source tree's assets/ as it was when the game was built.
#pragma once

#include <filesystem>
#include <string>

namespace ragride {

std::filesystem::path findAssetFolder(const std::string& given);

} // namespace ragride
