#include "picture/CoverBitmapRead.h"

#include "platform/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vx30 {

namespace {

constexpr size_t PaletteEntrySize = 4;
constexpr uint32_t OneBitPaletteSize = 2;

CoverBitmapResult Unreadable(std::string error) {
    CoverBitmapResult result;
    result.Status = CoverBitmapStatus::Unreadable;
    result.Error = std::move(error);
    return result;
}

bool IsCoverPictureShape(const BitmapHeader& header) {
    return header.Width == CoverPictureWidth && header.Height == CoverPictureHeight &&
           header.BitsPerPixel == 1;
}

// The checks after the headers for a bitmap of the cover picture's shape;
// on success the rows are the CoverPictureBytes at header.PixelOffset.
CoverBitmapResult CheckCoverPicture(const BitmapHeader& header, uint64_t fileSize) {
    CoverBitmapResult result;
    result.Header = header;
    if (!IsCoverPictureShape(header)) {
        result.Status = CoverBitmapStatus::WrongFormat;
        return result;
    }
    if (header.Compression != BitmapUncompressed) {
        return Unreadable("compressed bitmaps are not supported (compression " +
                          std::to_string(header.Compression) + ")");
    }
    if (header.ColoursUsed > OneBitPaletteSize) {
        return Unreadable("a one-bit bitmap with a palette of " +
                          std::to_string(header.ColoursUsed) + " colours");
    }
    const uint32_t paletteEntries =
        header.ColoursUsed == 0 ? OneBitPaletteSize : header.ColoursUsed;
    const uint64_t paletteEnd = BitmapFileHeaderSize +
                                static_cast<uint64_t>(header.InfoHeaderSize) +
                                paletteEntries * PaletteEntrySize;
    if (paletteEnd > header.PixelOffset) {
        return Unreadable("the pixel data offset " + std::to_string(header.PixelOffset) +
                          " lies inside the palette");
    }
    if (static_cast<uint64_t>(header.PixelOffset) + CoverPictureBytes > fileSize) {
        return Unreadable("the file ends before the last row of the picture (truncated)");
    }
    result.Status = CoverBitmapStatus::Loaded;
    return result;
}

// Rows of 40 bytes in file order into the picture's top-to-bottom order.
void StoreRows(const uint8_t* rows, bool topDown, uint8_t (&picture)[CoverPictureBytes]) {
    for (int32_t fileRow = 0; fileRow < CoverPictureHeight; ++fileRow) {
        const int32_t imageRow = topDown ? fileRow : CoverPictureHeight - 1 - fileRow;
        std::memcpy(picture + static_cast<size_t>(imageRow) * CoverPictureRowBytes,
                    rows + static_cast<size_t>(fileRow) * CoverPictureRowBytes,
                    CoverPictureRowBytes);
    }
}

// Reads n bytes at offset, or fewer at the end of the file; -1 on an error.
ssize_t ReadAt(int fd, uint8_t* bytes, size_t n, uint64_t offset) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, bytes + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

CoverBitmapResult DecodeCoverBitmap(const uint8_t* bytes, size_t size,
                                    uint8_t (&picture)[CoverPictureBytes]) {
    BitmapHeader header;
    std::string error;
    if (!ParseBitmapHeader(bytes, size, size, header, error)) {
        return Unreadable(error);
    }
    CoverBitmapResult result = CheckCoverPicture(header, size);
    if (result.Status == CoverBitmapStatus::Loaded) {
        StoreRows(bytes + header.PixelOffset, header.TopDown, picture);
    }
    return result;
}

CoverBitmapResult ReadCoverBitmap(const std::string& path, uint8_t (&picture)[CoverPictureBytes]) {
    // Non-blocking, so that a FIFO put in the file's place cannot stall the open.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        return Unreadable(std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return Unreadable(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Unreadable("not a regular file");
    }
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);

    uint8_t headerBytes[BitmapHeadersMaxSize];
    const ssize_t got = ReadAt(file.Get(), headerBytes, sizeof headerBytes, 0);
    if (got < 0) {
        return Unreadable(std::strerror(errno));
    }
    BitmapHeader header;
    std::string error;
    if (!ParseBitmapHeader(headerBytes, static_cast<size_t>(got), fileSize, header, error)) {
        return Unreadable(error);
    }
    CoverBitmapResult result = CheckCoverPicture(header, fileSize);
    if (result.Status != CoverBitmapStatus::Loaded) {
        return result;
    }
    uint8_t rows[CoverPictureBytes];
    const ssize_t rowBytes = ReadAt(file.Get(), rows, sizeof rows, header.PixelOffset);
    if (rowBytes < 0) {
        return Unreadable(std::strerror(errno));
    }
    if (static_cast<size_t>(rowBytes) != sizeof rows) {
        // The file shrank between the size check and the read.
        return Unreadable("the file ends before the last row of the picture (truncated)");
    }
    StoreRows(rows, header.TopDown, picture);
    return result;
}

} // namespace vx30
