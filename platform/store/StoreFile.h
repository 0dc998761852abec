// What lies at the preferences path before SQLite is let near it, and how a damaged store file is
// moved aside. Only a regular file may become the store; a folder, a device or another program's
// file is never opened for writing, renamed or replaced.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct StoreFileLook {
    enum class Kind { Missing, Regular, Folder, Other };
    Kind kind = Kind::Missing;
    std::uintmax_t size = 0;
    bool sqliteHeader = false;       // starts as every SQLite database does
    std::uint32_t headerVersion = 0; // the header's user version field; ours writes its format there
    // The file and its folder may be written (the folder holds the rollback journal while a write is
    // under way). A file without any write permission is taken as read-only even by root.
    bool writable = false;
    std::string unreadable; // why its first bytes could not be read, or ""
};

StoreFileLook lookAtStoreFile(const std::string& path);

struct MovedAside {
    std::string to;    // the new name, or "" when the file could not be moved
    std::string error; // why it could not, or ""
};

// Renames `path` (with its journal, which belongs to it) to "<path>.damaged-<UTC time>", adding
// "-2", "-3", ... when that name is taken, so that no earlier copy is ever overwritten.
MovedAside moveStoreFileAside(const std::string& path);

} // namespace platform
