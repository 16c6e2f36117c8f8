#include "picture/CoverBitmapRead.h"

#include "platform/FileRead.h"

#include <cstring>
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

// Reads n bytes at offset, or fewer at the end of the file; false with the
// reason in error.
bool ReadAt(RegularFileReader& file, uint8_t* bytes, size_t n, uint64_t offset, size_t& done,
            std::string& error) {
    done = 0;
    while (done < n) {
        size_t got = 0;
        if (!file.ReadAt(offset + done, bytes + done, n - done, got, error)) {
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
    // The reader refuses a FIFO put in the file's place without waiting on it.
    RegularFileReader file;
    const FileReadResult opened = file.Open(path);
    if (opened.Status != FileReadStatus::Ok) {
        return Unreadable(opened.Error);
    }
    const uint64_t fileSize = file.Size();

    std::string error;
    uint8_t headerBytes[BitmapHeadersMaxSize];
    size_t got = 0;
    if (!ReadAt(file, headerBytes, sizeof headerBytes, 0, got, error)) {
        return Unreadable(error);
    }
    BitmapHeader header;
    if (!ParseBitmapHeader(headerBytes, got, fileSize, header, error)) {
        return Unreadable(error);
    }
    CoverBitmapResult result = CheckCoverPicture(header, fileSize);
    if (result.Status != CoverBitmapStatus::Loaded) {
        return result;
    }
    // The palette can lie past the header bytes read (after a V5 header).
    uint8_t palette[PaletteMaxBytes];
    size_t paletteGot = 0;
    if (!ReadAt(file, palette, PaletteBytes(header), PaletteOffset(header), paletteGot, error)) {
        return Unreadable(error);
    }
    if (paletteGot != PaletteBytes(header)) {
        return Unreadable("the file ends before the last row of the picture (truncated)");
    }
    result.Colours = ColoursOf(header, palette);
    uint8_t rows[CoverPictureBytes];
    size_t rowBytes = 0;
    if (!ReadAt(file, rows, sizeof rows, header.PixelOffset, rowBytes, error)) {
        return Unreadable(error);
    }
    if (rowBytes != sizeof rows) {
        // The file shrank between the size check and the read.
        return Unreadable("the file ends before the last row of the picture (truncated)");
    }
    StoreRows(rows, header.TopDown, picture);
    return result;
}

} // namespace vx30
