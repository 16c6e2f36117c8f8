#include "platform/FileReplace.h"

#include "platform/FilePosix.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {

namespace {

FileReplaceResult Failure(std::string error) {
    FileReplaceResult result;
    result.Error = std::move(error);
    return result;
}

// Where the new bytes must go for path: path itself, or the file a symbolic
// link leads to; Existing tells whether a file is there, Old what it is.
struct ReplaceTarget {
    std::string Path;
    bool Existing = false;
    struct stat Old {};
};

// The temporary file is made in the target's folder and renamed there.
FileReplaceResult CheckFolder(const std::string& path) {
    if (::access(FolderPart(path).c_str(), W_OK | X_OK) != 0) {
        return Failure(std::strerror(errno));
    }
    return {true, {}};
}

FileReplaceResult FindTarget(const std::string& path, ReplaceTarget& target) {
    if (path.empty()) {
        return Failure(std::strerror(ENOENT)); // and no temporary file beside nothing
    }
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) {
            return Failure(std::strerror(errno));
        }
        target.Path = path;
        target.Existing = false;
        return CheckFolder(target.Path);
    }
    if (S_ISLNK(entry.st_mode)) {
        if (::stat(path.c_str(), &target.Old) != 0) {
            if (errno == ENOENT) {
                return Failure("a symbolic link to a missing file");
            }
            return Failure(std::strerror(errno));
        }
        if (!S_ISREG(target.Old.st_mode)) {
            return Failure("a symbolic link to what is " + NotRegularFileText(target.Old.st_mode));
        }
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            return Failure(std::strerror(errno));
        }
        target.Path = resolved;
    } else if (S_ISREG(entry.st_mode)) {
        target.Path = path;
        target.Old = entry;
    } else {
        return Failure(NotRegularFileText(entry.st_mode));
    }
    target.Existing = true;
    // A rename needs only the folder to be writable; a plain write would need
    // the file to be, and a file that cannot be read may hold what nobody
    // has seen.
    if (::access(target.Path.c_str(), R_OK | W_OK) != 0) {
        return Failure(std::strerror(errno));
    }
    return CheckFolder(target.Path);
}

// A new, empty file beside path that nobody else has opened; -1 on failure.
int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    const std::string stem = path + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = stem + std::to_string(attempt);
        const int fd = ::open(temporaryPath.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

FileReplaceResult CheckReplaceable(const std::string& path) {
    ReplaceTarget target;
    return FindTarget(path, target);
}

FileReplaceResult ReplaceFile(const std::string& path, const void* bytes, size_t size) {
    return ReplaceFileWith(
        path, [bytes, size](const FileContentWriter& write) { return write(bytes, size); });
}

FileReplaceResult ReplaceFileWith(const std::string& path, const FileContentMaker& make) {
    ReplaceTarget target;
    const FileReplaceResult found = FindTarget(path, target);
    if (!found.Ok) {
        return found;
    }
    std::string temporaryPath;
    FileHandle temporary(CreateTemporaryBeside(target.Path, temporaryPath));
    if (temporary.Get() < 0) {
        return Failure(std::string("cannot create a temporary file beside it: ") +
                       std::strerror(errno));
    }
    if (target.Existing) {
        // Owner and group first: changing them clears the set-id bits that
        // the mode then puts back. Either may be refused to a user who does
        // not own the file; the usual mode and owner are no reason to fail.
        (void)::fchown(temporary.Get(), target.Old.st_uid, target.Old.st_gid);
        (void)::fchmod(temporary.Get(), target.Old.st_mode & 07777);
    }
    int refused = 0;
    const FileContentWriter write = [&temporary, &refused](const void* bytes, size_t size) {
        if (refused == 0 && !WriteFully(temporary.Get(), bytes, size)) {
            refused = errno;
        }
        return refused == 0;
    };
    const bool made = make(write);
    if (!made || refused != 0) {
        ::unlink(temporaryPath.c_str());
        return Failure(refused != 0 ? std::strerror(refused) : std::string());
    }
    if (::fsync(temporary.Get()) != 0 || !temporary.Close()) {
        const int error = errno;
        ::unlink(temporaryPath.c_str());
        return Failure(std::strerror(error));
    }
    if (::rename(temporaryPath.c_str(), target.Path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporaryPath.c_str());
        return Failure(std::string("cannot rename the new file over it: ") + std::strerror(error));
    }
    // Makes the rename itself durable; the new file is whole either way, so a
    // folder that cannot be synced is not a failed write.
    SyncFolderOf(target.Path);
    return {true, {}};
}

} // namespace vx30
