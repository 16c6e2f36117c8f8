#include "platform/FileRead.h"

#include "platform/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {

namespace {

FileReadResult Failed(std::string error) {
    FileReadResult result;
    result.Status = FileReadStatus::Failed;
    result.Error = std::move(error);
    return result;
}

FileReadResult Done() {
    FileReadResult result;
    result.Status = FileReadStatus::Ok;
    return result;
}

// Non-blocking, so that a FIFO cannot stall the open, and without taking a
// terminal as the controlling one.
int OpenForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Whether fd, just opened from path (errno still set when it failed), is a
// regular file to read. fstat looks at what was opened, not at what the name
// led to a moment before.
FileReadResult CheckRegular(const std::string& path, int fd, struct stat& info) {
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (error != ENOENT) {
            return Failed(std::strerror(error));
        }
        if (::lstat(path.c_str(), &link) == 0) {
            // Something is there: a link whose file is gone. Treating it as
            // missing would let a later save fail on it again and again.
            return Failed("a symbolic link to a missing file");
        }
        FileReadResult missing;
        missing.Status = FileReadStatus::Missing;
        missing.Error = std::strerror(error);
        return missing;
    }
    if (::fstat(fd, &info) != 0) {
        return Failed(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Failed(NotRegularFileText(info.st_mode));
    }
    return Done();
}

// Reads until size bytes or the end of the file; -1 with errno on an error.
ssize_t ReadUpTo(int fd, uint8_t* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path, size_t cap, std::string& content) {
    content.clear();
    FileHandle file(OpenForReading(path));
    struct stat info {};
    FileReadResult opened = CheckRegular(path, file.Get(), info);
    if (opened.Status != FileReadStatus::Ok) {
        return opened;
    }
    const std::string tooLarge = "larger than " + SizeText(cap);
    if (static_cast<uint64_t>(info.st_size) > cap) {
        return Failed(tooLarge);
    }
    // One byte more than the cap tells a file that grew since fstat.
    content.resize(static_cast<size_t>(info.st_size) + 1);
    size_t length = 0;
    for (;;) {
        const ssize_t n = ReadUpTo(file.Get(), reinterpret_cast<uint8_t*>(&content[length]),
                                   content.size() - length);
        if (n < 0) {
            const int error = errno;
            content.clear();
            return Failed(std::strerror(error));
        }
        length += static_cast<size_t>(n);
        if (length < content.size()) {
            break;
        }
        if (length > cap) {
            content.clear();
            return Failed(tooLarge);
        }
        content.resize(std::min(cap + 1, content.size() * 2));
    }
    content.resize(length);
    return opened;
}

FileReadResult ReadFileStart(const std::string& path, void* bytes, size_t size, size_t& length) {
    length = 0;
    FileHandle file(OpenForReading(path));
    struct stat info {};
    FileReadResult opened = CheckRegular(path, file.Get(), info);
    if (opened.Status != FileReadStatus::Ok) {
        return opened;
    }
    const ssize_t n = ReadUpTo(file.Get(), static_cast<uint8_t*>(bytes), size);
    if (n < 0) {
        return Failed(std::strerror(errno));
    }
    length = static_cast<size_t>(n);
    return opened;
}

std::string SizeText(size_t bytes) {
    constexpr size_t Mebibyte = size_t{1} << 20;
    if (bytes >= Mebibyte && bytes % Mebibyte == 0) {
        return std::to_string(bytes / Mebibyte) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

} // namespace vx30
