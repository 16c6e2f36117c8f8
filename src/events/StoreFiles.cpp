#include "events/StoreFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace vx30 {

namespace {

// The files SQLite keeps beside a database, by suffix.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool AnyExists(const std::string& base) {
    if (Exists(base)) {
        return true;
    }
    for (const char* suffix : Companions) {
        if (Exists(base + suffix)) {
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
    for (int n = 2; AnyExists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

bool SetAsideStoreFiles(const std::string& path, const LocalDateTime& now, std::string& aside,
                        std::string& error) {
    aside = SetAsideName(path, now);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = "cannot rename " + path + " to " + aside + ": " + std::strerror(errno);
        aside.clear();
        return false;
    }
    // A log left behind would be taken for the new store's own; one that
    // cannot be moved is removed instead.
    for (const char* suffix : Companions) {
        const std::string companion = path + suffix;
        if (Exists(companion) && std::rename(companion.c_str(), (aside + suffix).c_str()) != 0) {
            std::remove(companion.c_str());
        }
    }
    return true;
}

} // namespace vx30
