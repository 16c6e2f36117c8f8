#include "platform/FileRead.h"

#include "platform/FilePosix.h"

#include <cerrno>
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

FileReadResult NotRegularFile(std::string error) {
    FileReadResult result = Failed(std::move(error));
    result.NotRegular = true;
    return result;
}

} // namespace

RegularFileReader::~RegularFileReader() {
    Close();
}

void RegularFileReader::Close() {
    if (native_ >= 0) {
        ::close(static_cast<int>(native_));
        native_ = -1;
    }
    size_ = 0;
}

FileReadResult RegularFileReader::Open(const std::string& path) {
    Close();
    // Non-blocking, so that a FIFO cannot stall the open, and without taking
    // a terminal as the controlling one.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        const int error = errno;
        struct stat link {};
        if (error != ENOENT) {
            return Failed(std::strerror(error));
        }
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // Something is there: a link whose file is gone. Treating it as
            // missing would let a later save fail on it again and again.
            // Anything else was made there since the open (another program
            // creating the file): missing as of the open.
            return NotRegularFile("a symbolic link to a missing file");
        }
        FileReadResult missing;
        missing.Status = FileReadStatus::Missing;
        missing.Error = std::strerror(error);
        return missing;
    }
    // fstat looks at what was opened, not at what the name led to a moment
    // before.
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return Failed(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegularFile(NotRegularFileText(info.st_mode));
    }
    native_ = file.Release();
    size_ = static_cast<uint64_t>(info.st_size);
    FileReadResult opened;
    opened.Status = FileReadStatus::Ok;
    return opened;
}

bool RegularFileReader::Read(void* bytes, size_t size, size_t& got, std::string& error) {
    got = 0;
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(native_), bytes, size);
        if (n >= 0) {
            got = static_cast<size_t>(n);
            return true;
        }
        if (errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
}

bool RegularFileReader::ReadAt(uint64_t offset, void* bytes, size_t size, size_t& got,
                               std::string& error) {
    got = 0;
    for (;;) {
        const ssize_t n =
            ::pread(static_cast<int>(native_), bytes, size, static_cast<off_t>(offset));
        if (n >= 0) {
            got = static_cast<size_t>(n);
            return true;
        }
        if (errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
}

} // namespace vx30
