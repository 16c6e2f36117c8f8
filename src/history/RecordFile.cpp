#include "history/RecordFile.h"

#include "platform/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx30 {

namespace {

// Reads until size bytes or the end of the file; -1 on a read error.
ssize_t ReadFully(int fd, uint8_t* bytes, size_t size) {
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

RecordFileLoad LoadRecordFile(const std::string& path, CurveRecord& record) {
    std::memset(&record, 0, sizeof record);
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        return errno == ENOENT ? RecordFileLoad::Missing : RecordFileLoad::Failed;
    }
    const ssize_t got = ReadFully(file.Get(), reinterpret_cast<uint8_t*>(&record), sizeof record);
    if (got < 0) {
        const int error = errno;
        std::memset(&record, 0, sizeof record);
        errno = error;
        return RecordFileLoad::Failed;
    }
    const size_t length = static_cast<size_t>(got);
    if (length == sizeof record) {
        return RecordFileLoad::Whole;
    }
    // Word channel 4 comes last in the file, so a second is whole exactly
    // when its value there was read. Without that, a cut file would show
    // made-up zeros as recorded values.
    size_t wholeSeconds = 0;
    if (length > LastWordChannelOffset) {
        wholeSeconds = (length - LastWordChannelOffset) / 2;
    }
    std::memset(record.Presence + wholeSeconds, 0, SecondsPerDay - wholeSeconds);
    return RecordFileLoad::Short;
}

bool SaveRecordFile(const std::string& path, const CurveRecord& record) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string temporary = path + ".tmp";
    // A temporary file left by a crash (or anything planted in its place) is
    // removed, and the new one must be created afresh: never written through
    // a link.
    ::unlink(temporary.c_str());
    FileHandle file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (file.Get() < 0) {
        return false;
    }
    const bool written = WriteFully(file.Get(), &record, sizeof record) && ::fsync(file.Get()) == 0;
    const bool closed = file.Close();
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    SyncFolderOf(path);
    return true;
}

} // namespace vx30
