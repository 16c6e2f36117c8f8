#pragma once

#include "platform/Clock.h"

#include <string>

namespace vx30 {

// The name a damaged store is set aside under: the path with
// ".damaged-YYYYMMDD-HHMMSS" (local time) added, and "-2", "-3", ... after
// it when a store was set aside in the same second already.
std::string SetAsideName(const std::string& path, const LocalDateTime& now);

// Renames the store at path, with its write-ahead log, its shared-memory
// index and any rollback journal, to SetAsideName (the companions keep
// their suffixes, so that SQLite finds them beside the set-aside file).
// Only regular files are moved: a store that is anything else (a link, a
// FIFO, a device) stays, and so does such a companion. False with error
// saying why when the store itself cannot be renamed.
bool SetAsideStoreFiles(const std::string& path, const LocalDateTime& now, std::string& aside,
                        std::string& error);

} // namespace vx30
