/*
 * Runs shell commands through a pipe and gathers their output and exit code; runRagride only
 * builds a command line for runCommand.
 */
#include "tests/support/Executable.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace testing_support {

Outcome runCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    Outcome r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    // The pipe has been read to its end by now, since pclose closes it before waiting for the
    // shell.
    int status = ::pclose(p);
    // Death by a signal gives -1, like a failed popen.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

Outcome runRagride(const std::string& args, const std::string& environment) {
    return runCommand(environment + (environment.empty() ? "" : " ") + RAGRIDE_BINARY + " " + args);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testing_support
