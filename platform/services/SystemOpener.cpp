/*
 * Checks an address, then passes its command to the launcher if one is set, or else starts it as a
 * child process. Errors travel as strings, empty meaning success, and open turns them into a log
 * line and false. Started children are kept in children_, and each later open collects those that
 * have ended, without waiting for the rest.
 */
#include "platform/services/SystemOpener.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace platform {

namespace {
constexpr std::size_t kLongestAddress = 8192;
}

SystemOpener::~SystemOpener() {
    reap();
}

std::vector<std::string> SystemOpener::command(std::string_view address) {
    return {"xdg-open", std::string(address)};
}

std::string SystemOpener::refusal(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kLongestAddress) return "the address is too long";
    std::size_t colon = address.find(':');
    // A scheme is a letter, then letters, digits, '+', '.' or '-' up to the first colon:
    // "market:x" passes with its colon at 6, while "1a:b" and ":x" fail.
    bool scheme =
        colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(address[0]));
    for (std::size_t i = 0; scheme && i < colon; ++i) {
        auto c = static_cast<unsigned char>(address[i]);
        scheme = std::isalnum(c) || c == '+' || c == '.' || c == '-';
    }
    if (!scheme) return "the address has no scheme";
    for (char ch : address) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and count as below 0x20.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "the address holds a control character";
    }
    return "";
}

bool SystemOpener::open(std::string_view address) {
    reap();
    if (std::string why = refusal(address); !why.empty()) {
        note("not opening an address: " + why);
        return false;
    }
    auto argv = command(address);
    std::string error = launcher_ ? launcher_(argv) : spawn(argv);
    if (!error.empty()) {
        note("could not open " + std::string(address) + ": " + error);
        return false;
    }
    return true;
}

void SystemOpener::note(const std::string& line) {
    if (log_) log_->info(line);
}

std::string SystemOpener::spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null; the pointers before it borrow from
    // argv, which must outlive the call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The error is the return value itself, not errno.
    if (rc != 0) return std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    children_.push_back(pid);
    return "";
}

// The opener hands the address on and ends; its exit is collected so that it leaves no zombie.
void SystemOpener::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG gives 0 for a child still running, which stays listed; ECHILD means there is
        // nothing left to collect.
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool openWithSystem(Engine& engine, std::string_view address) {
    if (auto* opener = engine.find<SystemOpener>()) return opener->open(address);
    engine.log().info("cannot open " + std::string(address) + ": this run has no system opener");
    return false;
}

} // namespace platform
