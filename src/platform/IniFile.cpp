#include "platform/IniFile.h"

#include "platform/IniText.h"
#include "platform/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {

namespace {

std::string ErrorText(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// A new, empty file beside path that nobody else has opened.
int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

IniReadStatus ReadWholeFile(const std::string& path, std::string& content, int& error) {
    content.clear();
    error = 0;
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        error = errno;
        return error == ENOENT ? IniReadStatus::Missing : IniReadStatus::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n == 0) {
            return IniReadStatus::Ok;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno; // EISDIR lands here too
            content.clear();
            return IniReadStatus::Failed;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

IniReadStatus IniFile::ReadContent(std::string& content) const {
    int error = 0;
    return ReadWholeFile(path_, content, error);
}

std::string IniFile::ReadContentOrEmpty() const {
    std::string content;
    ReadContent(content); // anything but Ok leaves it empty
    return content;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    return IniLookup(ReadContentOrEmpty(), section, key, defaultValue);
}

IniWriteResult IniFile::WriteString(std::string_view section, std::string_view key,
                                    std::string_view value) const {
    IniWriteResult result;
    std::string content;
    int readError = 0;
    const IniReadStatus status = ReadWholeFile(path_, content, readError);
    if (status == IniReadStatus::Failed) {
        result.Error = ErrorText("cannot read", path_, readError);
        return result;
    }
    // A file the user made read-only stays as it is, although the rename
    // below would only need the folder to be writable.
    if (status == IniReadStatus::Ok && ::access(path_.c_str(), W_OK) != 0) {
        result.Error = ErrorText("cannot write", path_, errno);
        return result;
    }
    const std::optional<std::string> updated = IniReplace(content, section, key, value);
    if (!updated) {
        result.Error = "cannot write that section, key or value (line break, NUL or \"=\")";
        return result;
    }
    if (status == IniReadStatus::Ok && *updated == content) {
        result.Ok = true;
        return result;
    }

    std::string temporaryPath;
    FileHandle temporary(CreateTemporaryBeside(path_, temporaryPath));
    if (temporary.Get() < 0) {
        result.Error = ErrorText("cannot create a temporary file for", path_, errno);
        return result;
    }
    struct stat old {};
    if (status == IniReadStatus::Ok && ::stat(path_.c_str(), &old) == 0) {
        // Keep the permissions the user gave the file; failing here only
        // leaves the usual ones, which is no reason to refuse the write.
        (void)::fchmod(temporary.Get(), old.st_mode & 07777);
    }
    if (!WriteFully(temporary.Get(), updated->data(), updated->size()) ||
        ::fsync(temporary.Get()) != 0 || !temporary.Close()) {
        const int error = errno;
        ::unlink(temporaryPath.c_str());
        result.Error = ErrorText("cannot write", temporaryPath, error);
        return result;
    }
    if (::rename(temporaryPath.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporaryPath.c_str());
        result.Error = ErrorText("cannot replace", path_, error);
        return result;
    }
    // Makes the rename itself durable; the new file is complete either way,
    // so a folder that cannot be synced is not a failed write.
    SyncFolderOf(path_);
    result.Ok = true;
    return result;
}

} // namespace vx30
