#include "platform/FileRead.h"

#include <algorithm>

namespace vx30 {

namespace {

FileReadResult Failed(std::string error) {
    FileReadResult result;
    result.Status = FileReadStatus::Failed;
    result.Error = std::move(error);
    return result;
}

// Reads until size bytes or the end of the file.
bool ReadUpTo(RegularFileReader& file, uint8_t* bytes, size_t size, size_t& done,
              std::string& error) {
    done = 0;
    while (done < size) {
        size_t got = 0;
        if (!file.Read(bytes + done, size - done, got, error)) {
            return false;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return true;
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path, size_t cap, std::string& content) {
    content.clear();
    RegularFileReader file;
    FileReadResult opened = file.Open(path);
    if (opened.Status != FileReadStatus::Ok) {
        return opened;
    }
    const std::string tooLarge = "larger than " + SizeText(cap);
    if (file.Size() > cap) {
        return Failed(tooLarge);
    }
    // One byte more than the size tells a file that grew since it was
    // opened, or one whose size says nothing (/proc).
    content.resize(static_cast<size_t>(file.Size()) + 1);
    size_t length = 0;
    for (;;) {
        size_t n = 0;
        std::string error;
        if (!ReadUpTo(file, reinterpret_cast<uint8_t*>(&content[length]), content.size() - length,
                      n, error)) {
            content.clear();
            return Failed(error);
        }
        length += n;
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
    RegularFileReader file;
    FileReadResult opened = file.Open(path);
    if (opened.Status != FileReadStatus::Ok) {
        return opened;
    }
    std::string error;
    size_t n = 0;
    if (!ReadUpTo(file, static_cast<uint8_t*>(bytes), size, n, error)) {
        return Failed(error);
    }
    length = n;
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
