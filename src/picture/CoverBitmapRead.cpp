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

constexpr uint32_t OneBitPaletteSize = 2;
// The most palette bytes a cover picture can have: two 4-byte entries.
constexpr size_t PaletteMaxBytes = OneBitPaletteSize * 4;

CoverBitmapResult Unreadable(std::string error) {
    CoverBitmapResult result;
    result.Status = CoverBitmapStatus::Unreadable;
    result.Error = std::move(error);
    return result;
}

uint32_t PaletteEntries(const BitmapHeader& header) {
    return header.ColoursUsed == 0 ? OneBitPaletteSize : header.ColoursUsed;
}

uint64_t PaletteOffset(const BitmapHeader& header) {
    return BitmapFileHeaderSize + static_cast<uint64_t>(header.InfoHeaderSize);
}

// Only for a header CheckCoverPicture has taken: at most PaletteMaxBytes.
size_t PaletteBytes(const BitmapHeader& header) {
    return static_cast<size_t>(PaletteEntries(header)) * header.PaletteEntrySize;
}

// Palette entries are blue, green, red (and a reserved byte after the
// newer headers).
CoverPictureColours ColoursOf(const BitmapHeader& header, const uint8_t* palette) {
    CoverPictureColours colours;
    for (uint32_t entry = 0; entry < PaletteEntries(header); ++entry) {
        const uint8_t* bgr = palette + entry * header.PaletteEntrySize;
        colours.Rgb[entry] =
            (static_cast<uint32_t>(bgr[2]) << 16) | (static_cast<uint32_t>(bgr[1]) << 8) | bgr[0];
    }
    return colours;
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
    const uint64_t paletteEnd = PaletteOffset(header) + static_cast<uint64_t>(PaletteBytes(header));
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
        result.Colours = ColoursOf(header, bytes + PaletteOffset(header));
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
    // The palette can lie past the header bytes read (after a V5 header).
    uint8_t palette[PaletteMaxBytes];
    const ssize_t paletteGot =
        ReadAt(file.Get(), palette, PaletteBytes(header), PaletteOffset(header));
    if (paletteGot < 0) {
        return Unreadable(std::strerror(errno));
    }
    if (static_cast<size_t>(paletteGot) != PaletteBytes(header)) {
        return Unreadable("the file ends before the last row of the picture (truncated)");
    }
    result.Colours = ColoursOf(header, palette);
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
