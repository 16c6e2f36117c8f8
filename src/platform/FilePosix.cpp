/*
 * Small POSIX file helpers: an owning descriptor wrapper, a full-write loop, a message for
 * non-regular files and an fsync of the folder holding a path.
 */
#include "platform/FilePosix.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {

FileHandle::~FileHandle() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Marks the handle empty before closing, so the destructor never closes the descriptor twice; the
// result is close's own.
bool FileHandle::Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

bool WriteFully(int fd, const void* bytes, size_t size) {
    const uint8_t* next = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at done; EINTR retries, any other
    // error gives up.
    while (done < size) {
        const ssize_t n = ::write(fd, next + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string NotRegularFileText(mode_t mode) {
    const char* kind = "something else";
    if (S_ISDIR(mode)) {
        kind = "a folder";
    } else if (S_ISFIFO(mode)) {
        kind = "a FIFO";
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        kind = "a device";
    } else if (S_ISSOCK(mode)) {
        kind = "a socket";
    } else if (S_ISLNK(mode)) {
        kind = "a symbolic link";
    }
    return std::string("not a regular file (") + kind + ")";
}

std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Keeps the trailing slash: "a/b.bmp" gives "a/", "/x" gives "/"; a bare name gives ".".
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

void SyncFolderOf(const std::string& path) {
    FileHandle handle(::open(FolderPart(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() >= 0) {
        (void)::fsync(handle.Get());
    }
}

} // namespace vx30
