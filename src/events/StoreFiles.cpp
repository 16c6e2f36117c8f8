#include "events/StoreFiles.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vx30 {

namespace {

// The files SQLite keeps beside a database, by suffix.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

bool AnyPathExists(const std::string& base) {
    if (PathExists(base)) {
        return true;
    }
    for (const char* suffix : Companions) {
        if (PathExists(base + suffix)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string SetAsideName(const std::string& path, const LocalDateTime& now) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", now.Year, now.Month,
                  now.Day, now.Hour, now.Minute, now.Second);
    const std::string base = path + stamp;
    std::string name = base;
    for (int n = 2; AnyPathExists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

bool SetAsideStoreFiles(const std::string& path, const LocalDateTime& now, std::string& aside,
                        std::string& error) {
    aside.clear();
    // A link, a FIFO or a device at the store's name was put there by hand:
    // moving it would take it from whoever relies on it.
    if (!IsRegularFileItself(path)) {
        error = path + " is not a regular file and is left as it is";
        return false;
    }
    aside = SetAsideName(path, now);
    if (!MovePath(path, aside)) {
        error = "cannot rename " + path + " to " + aside + ": " + std::strerror(errno);
        aside.clear();
        return false;
    }
    // A log left behind would be taken for the new store's own; one that
    // cannot be moved is removed instead.
    for (const char* suffix : Companions) {
        const std::string companion = path + suffix;
        if (IsRegularFileItself(companion) && !MovePath(companion, aside + suffix)) {
            RemoveFile(companion);
        }
    }
    return true;
}

} // namespace vx30
