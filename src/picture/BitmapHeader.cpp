#include "picture/BitmapHeader.h"

#include <utility>

namespace vx30 {

namespace {

uint16_t Little16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Little32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool KnownInfoHeaderSize(uint32_t size) {
    // BITMAPCOREHEADER, BITMAPINFOHEADER, the V2 and V3 forms that add colour
    // masks, V4, V5.
    return size == BitmapCoreHeaderSize || size == BitmapInfoHeaderSize || size == 52 ||
           size == 56 || size == BitmapV4HeaderSize || size == BitmapV5HeaderSize;
}

bool KnownBitCount(uint16_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
           bits == 32;
}

bool Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

} // namespace

bool ParseBitmapHeader(const uint8_t* bytes, size_t available, uint64_t fileSize,
                       BitmapHeader& header, std::string& error) {
    header = BitmapHeader{};
    if (available > fileSize) {
        available = static_cast<size_t>(fileSize);
    }
    if (available < BitmapFileHeaderSize + 4) {
        return Fail(error,
                    "too short to be a bitmap file (" + std::to_string(fileSize) + " bytes)");
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        return Fail(error, "not a bitmap file (no BM signature)");
    }
    const uint32_t pixelOffset = Little32(bytes + 10);
    const uint8_t* info = bytes + BitmapFileHeaderSize;
    const uint32_t infoSize = Little32(info);
    if (!KnownInfoHeaderSize(infoSize)) {
        return Fail(error, "unknown bitmap header size " + std::to_string(infoSize));
    }
    if (available < BitmapFileHeaderSize + infoSize) {
        return Fail(error, "the file ends inside its bitmap header");
    }

    // The old header holds its sizes in unsigned 16-bit fields and has
    // neither compression nor a colour count.
    const bool core = infoSize == BitmapCoreHeaderSize;
    const int32_t width = core ? Little16(info + 4) : static_cast<int32_t>(Little32(info + 4));
    const int32_t height = core ? Little16(info + 6) : static_cast<int32_t>(Little32(info + 8));
    const uint16_t planes = core ? Little16(info + 8) : Little16(info + 12);
    const uint16_t bits = core ? Little16(info + 10) : Little16(info + 14);
    if (width <= 0) {
        return Fail(error, "width " + std::to_string(width) + " is not a picture width");
    }
    // INT32_MIN has no positive counterpart.
    if (height == 0 || height == INT32_MIN) {
        return Fail(error, "height " + std::to_string(height) + " is not a picture height");
    }
    if (planes != 1) {
        return Fail(error, std::to_string(planes) + " colour planes (a bitmap has 1)");
    }
    if (!KnownBitCount(bits)) {
        return Fail(error, std::to_string(bits) + " bits per pixel is not a bitmap format");
    }
    const uint64_t headersEnd = BitmapFileHeaderSize + static_cast<uint64_t>(infoSize);
    if (pixelOffset < headersEnd) {
        return Fail(error, "pixel data offset " + std::to_string(pixelOffset) +
                               " lies inside the headers");
    }
    if (pixelOffset > fileSize) {
        return Fail(error, "pixel data offset " + std::to_string(pixelOffset) +
                               " lies past the end of the file (" + std::to_string(fileSize) +
                               " bytes)");
    }

    header.PixelOffset = pixelOffset;
    header.InfoHeaderSize = infoSize;
    header.Width = width;
    header.TopDown = height < 0;
    header.Height = height < 0 ? -height : height;
    header.BitsPerPixel = bits;
    header.Compression = core ? BitmapUncompressed : Little32(info + 16);
    header.ColoursUsed = core ? 0 : Little32(info + 32);
    header.PaletteEntrySize = core ? 3 : 4;
    error.clear();
    return true;
}

} // namespace vx30
