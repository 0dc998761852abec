// Runs the real ragride executable the way a player or CI does, and reads its files back.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

struct Outcome {
    int exitCode = -1;
    std::string out; // stdout and stderr together
};

// Runs a shell command line.
Outcome runCommand(const std::string& command);

// `environment` goes before the command ("MALLOC_PERTURB_=165").
Outcome runRagride(const std::string& args, const std::string& environment = "");

std::string readFile(const std::filesystem::path& path);

} // namespace testing_support
