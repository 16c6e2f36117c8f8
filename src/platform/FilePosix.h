#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace vx30 {

// An open file descriptor, closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    // Hands the descriptor over; the handle no longer closes it.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now so that a failing close (the last chance for a delayed
    // write error) is seen; true when it worked.
    bool Close();

private:
    int fd_;
};

// Writes all size bytes, going on after interrupted or partial writes; false
// with errno set when the file refuses them.
bool WriteFully(int fd, const void* bytes, size_t size);

// Why a file of this type (st_mode) is refused where a regular file is
// needed: "not a regular file (a FIFO)" and the like.
std::string NotRegularFileText(mode_t mode);

// The folder part of path ("." for a bare name), for a file created beside it.
std::string FolderPart(const std::string& path);

// Syncs the folder that holds path, so that a rename into it is on the disk
// too. A folder that cannot be synced still holds the renamed file, so this
// reports nothing.
void SyncFolderOf(const std::string& path);

} // namespace vx30
