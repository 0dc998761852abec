// Opening an address with the system: the desktop's opener (`xdg-open`) started with the address as
// its one argument, never through a shell, so no text in an address can become a command. Only
// addresses with a scheme ("https:", "market:") and without control characters are opened. Tests and
// headless runs put their own launcher in place of starting a program.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

class Engine;
class Log;

class SystemOpener {
public:
    // Starts the program `argv[0]` (looked up on PATH) with the arguments; returns an error or "".
    using Launcher = std::function<std::string(const std::vector<std::string>& argv)>;

    SystemOpener() = default;
    ~SystemOpener();
    SystemOpener(const SystemOpener&) = delete;
    SystemOpener& operator=(const SystemOpener&) = delete;

    // Returns whether the opener was started; a refusal or a failure is written to the log.
    bool open(std::string_view address);
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    // Where refusals and failures are written; none by default.
    void setLog(Log* log) { log_ = log; }

    // The argument vector that opens `address`.
    static std::vector<std::string> command(std::string_view address);
    // Why `address` may not be opened, or "".
    static std::string refusal(std::string_view address);

private:
    std::string spawn(const std::vector<std::string>& argv);
    void reap();

    void note(const std::string& line);

    Log* log_ = nullptr;
    Launcher launcher_;
    std::vector<pid_t> children_;
};

// Opens with the engine's opener; without one, says so in the log.
bool openWithSystem(Engine& engine, std::string_view address);

} // namespace platform
