#include "platform/replay/ReplayShelf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr int kMostNamesTried = 100;

// Writes the whole text to a fresh file next to `path` and renames it into place once it is on the
// disk, so that the name never holds half a replay. Returns an error or "".
std::string writeDurably(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path part = path;
    part += ".part";
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(part.c_str());
            return why;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(part.c_str());
        return why;
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(part.c_str());
        return why;
    }
    // The rename itself lasts once the folder is on the disk too.
    if (int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "";
}

} // namespace

bool ReplayShelf::plainName(const std::string& name) {
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".rec") != 0) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos || name.front() == '.') return false;
    return true;
}

std::string ReplayShelf::keep(const std::string& stem) {
    std::string name = stem + ".rec";
    if (!plainName(name)) {
        log_.error("replays: \"" + stem + "\" cannot name a replay file");
        return "";
    }
    // A replayed session keeps nothing, and answers as the recorded one did.
    if (settings_.replaying) return name;
    std::string text = recording ? recording() : "";
    if (text.empty()) {
        log_.info("replays: this run is not recorded, so it cannot be kept");
        return "";
    }
    std::error_code ec;
    std::filesystem::create_directories(settings_.folder, ec);
    // A kept replay is the player's: never written over. Two runs can end in the same second on the
    // same frame (headless runs from a script do), so a taken name gets a number.
    std::filesystem::path path = pathOf(name);
    for (int n = 2; std::filesystem::exists(path, ec) || ec; ++n) {
        if (ec || n > kMostNamesTried) {
            log_.error("replays: no free name for " + pathOf(stem + ".rec").string() +
                       "; the run is not kept");
            return "";
        }
        name = stem + "-" + std::to_string(n) + ".rec";
        path = pathOf(name);
    }
    if (std::string err = writeDurably(path, text); !err.empty()) {
        log_.error("replays: could not write " + path.string() + ": " + err);
        return "";
    }
    log_.info("replays: kept " + path.string());
    return name;
}

void ReplayShelf::discard(const std::string& name) {
    if (settings_.replaying || !plainName(name)) return;
    std::error_code ec;
    std::filesystem::path path = pathOf(name);
    if (std::filesystem::remove(path, ec)) {
        log_.info("replays: deleted " + path.string());
    } else if (ec) {
        log_.error("replays: could not delete " + path.string() + ": " + ec.message());
    }
}

ReplayShelf::Refusal ReplayShelf::watch(const std::string& name) {
    std::error_code ec;
    if (!plainName(name) || !std::filesystem::is_regular_file(pathOf(name), ec)) return Refusal::Missing;
    RunFileResult read = readRunFile(pathOf(name));
    if (!read.file) {
        log_.info("replays: " + read.error);
        return Refusal::Damaged;
    }
    if (std::string why = checkReplayable(*read.file, name); !why.empty()) {
        log_.info("replays: " + why);
        return Refusal::Damaged;
    }
    if (read.file->build != settings_.build) {
        log_.info("replays: " + name + " was recorded by ragride " +
                  (read.file->build.empty() ? "of an unknown version" : read.file->build) + ", this is " +
                  settings_.build);
        return Refusal::OtherBuild;
    }
    if (!settings_.replaying) request_ = WatchRequest{std::move(*read.file), name};
    return Refusal::None;
}

std::optional<ReplayShelf::WatchRequest> ReplayShelf::takeWatchRequest() {
    std::optional<WatchRequest> r = std::move(request_);
    request_.reset();
    return r;
}

} // namespace platform
