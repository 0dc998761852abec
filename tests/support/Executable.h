// Runs the real ragride executable the way a player or CI does, and reads its files back.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct Outcome {
    int exitCode = -1;
    std::string out; // stdout and stderr together
};

// Runs a shell command line.
inline Outcome runCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    Outcome r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `environment` goes before the command ("MALLOC_PERTURB_=165").
inline Outcome runRagride(const std::string& args, const std::string& environment = "") {
    return runCommand(environment + (environment.empty() ? "" : " ") + RAGRIDE_BINARY + " " + args);
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testing_support
