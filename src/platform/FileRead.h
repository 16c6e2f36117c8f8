#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx30 {

enum class FileReadStatus {
    Ok,
    Missing, // nothing at all at the path
    Failed,  // something is there but cannot be read as a file: Error says why
};

struct FileReadResult {
    FileReadStatus Status = FileReadStatus::Failed;
    // Why, for a person: the system's reason ("Permission denied"), "not a
    // regular file (a FIFO)", "larger than 4 MiB" and the like; empty unless
    // Failed.
    std::string Error;
    // Failed because something other than a regular file stands at the path
    // (a FIFO, a device, a folder, a link to one of them or to nothing), as
    // against a file the system will not let this process read.
    bool NotRegular = false;
};

// A regular file opened for reading: the one way this program reads a file.
// Opening refuses anything else at the path (a folder, a FIFO or pipe, a
// device, a link to one of them, a link to nothing) without reading from it
// or waiting on it.
class RegularFileReader {
public:
    RegularFileReader() = default;
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    // Error says why for a person when the status is not Ok: the system's
    // reason, or "not a regular file (a FIFO)" and the like.
    FileReadResult Open(const std::string& path);

    // The size when it was opened; the file may grow or shrink since.
    uint64_t Size() const { return size_; }

    // Up to size bytes from where the last Read ended, or fewer at the end
    // of the file; got says how many. False with the reason in error.
    bool Read(void* bytes, size_t size, size_t& got, std::string& error);

    // The same from offset. A reader uses either Read or ReadAt: where Read
    // goes on after a ReadAt differs between systems.
    bool ReadAt(uint64_t offset, void* bytes, size_t size, size_t& got, std::string& error);

private:
    void Close();

    intptr_t native_ = -1; // the descriptor or the HANDLE; -1 while closed
    uint64_t size_ = 0;
};

// Settings, language and other text files read whole. The language file is
// about 22 KB; this leaves ample room while a wrong file name (a disk image,
// a link to /dev/zero) cannot fill the memory.
constexpr size_t TextFileSizeCap = size_t{4} << 20;

// The whole regular file at path into content (empty unless Ok). Anything
// else there (a FIFO, a device, a folder, a link to one of them, a link to
// nothing) is Failed without waiting on it or reading from it, and so is a
// file larger than cap.
FileReadResult ReadWholeFile(const std::string& path, size_t cap, std::string& content);

// The first size bytes of the regular file at path into bytes, or all of a
// shorter one; length says how many (0 unless Ok). A longer file is not
// refused: only its start is read. Anything but a regular file is refused as
// by ReadWholeFile.
FileReadResult ReadFileStart(const std::string& path, void* bytes, size_t size, size_t& length);

// A size for a person: "4 MiB" for whole mebibytes, otherwise "N bytes".
std::string SizeText(size_t bytes);

} // namespace vx30
