/*
 * Examines a path with stat and a read of at most 100 bytes, and renames a file out of the way
 * under a free name. The look stops at the first finding that rules the path out, so size,
 * writability and header are filled in for a regular file only. The move tries numbered names and
 * leaves it to the rename itself to refuse a taken one.
 */
#include "platform/store/StoreFile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kSqliteMagic[] = "SQLite format 3"; // with its terminating zero, the first 16 bytes
// SQLite keeps the user version as a four-byte big-endian number at this offset of its header.
constexpr std::size_t kUserVersionOffset = 60;

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string folderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent part; its folder is the current one.
    return parent.empty() ? "." : parent.string();
}

// Renames without ever replacing what is at `to`; false with errno EEXIST when something is.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes are taken to mean that the flag is not supported, so the link below is
    // tried. For any other failure, EEXIST included, errno is left for the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the no-replace rename: a hard link fails on a taken name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

StoreFileLook lookAtStoreFile(const std::string& path) {
    StoreFileLook look;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        look.kind = errno == ENOENT ? StoreFileLook::Kind::Missing : StoreFileLook::Kind::Other;
        if (look.kind == StoreFileLook::Kind::Other) look.unreadable = std::strerror(errno);
        return look;
    }
    if (S_ISDIR(st.st_mode)) {
        look.kind = StoreFileLook::Kind::Folder;
        return look;
    }
    if (!S_ISREG(st.st_mode)) {
        look.kind = StoreFileLook::Kind::Other;
        return look;
    }
    look.kind = StoreFileLook::Kind::Regular;
    look.size = static_cast<std::uintmax_t>(st.st_size);
    look.writable = (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0 &&
                    ::access(folderOf(path).c_str(), W_OK | X_OK) == 0;

    std::array<unsigned char, 100> header{};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        look.unreadable = std::strerror(errno);
        return look;
    }
    std::size_t n = std::fread(header.data(), 1, header.size(), f);
    std::fclose(f);
    look.sqliteHeader =
        n >= sizeof kSqliteMagic && std::memcmp(header.data(), kSqliteMagic, sizeof kSqliteMagic) == 0;
    // A file shorter than 64 bytes keeps version 0. The bytes are joined highest first: 0, 0, 1, 2
    // gives 1 * 256 + 2 = 258.
    if (n >= kUserVersionOffset + 4) {
        for (std::size_t i = 0; i < 4; ++i)
            look.headerVersion = (look.headerVersion << 8) | header[kUserVersionOffset + i];
    }
    return look;
}

MovedAside moveStoreFileAside(const std::string& path) {
    MovedAside result;
    std::string base = path + ".damaged-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string to = n == 1 ? base : base + "-" + std::to_string(n);
        // The journal's name must stay free too, so that it can follow its file.
        std::error_code ec;
        if (std::filesystem::exists(to + "-journal", ec)) continue;
        if (!renameNoReplace(path, to)) {
            // The file's own new name is tested only by the rename, so nobody can take it between
            // a check and the move.
            if (errno == EEXIST) continue;
            result.error = std::strerror(errno);
            return result;
        }
        result.to = to;
        std::string journal = path + "-journal";
        // SQLite finds a rollback journal by its name, so one left behind would be matched with a
        // new store made at the old path.
        if (std::filesystem::exists(journal, ec)) renameNoReplace(journal, to + "-journal");
        return result;
    }
    result.error = "every name for a copy is taken";
    return result;
}

} // namespace platform
