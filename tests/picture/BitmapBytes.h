#pragma once

// Bitmap files laid out field by field, so each test can break one field.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx30::test {

struct BitmapFields {
    uint32_t infoSize = 40; // 12 lays out the old header: 16-bit sizes, 3-byte palette entries
    int32_t width = 320;
    int32_t height = 240;
    uint16_t planes = 1;
    uint16_t bits = 1;
    uint32_t compression = 0;
    uint32_t coloursUsed = 2;
    uint32_t paletteEntries = 2;                   // written after the info header
    uint32_t gapBeforeRows = 0;                    // bytes between the palette and the rows
    int64_t pixelOffset = -1;                      // -1: right after the palette and the gap
    uint32_t rowBytes = 40;                        // bytes per row written
    uint32_t rows = 240;                           // rows written
    uint32_t paletteRgb[2] = {0x000000, 0xFFFFFF}; // entries 0 and 1 (then alternating)
};

inline void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

// Row r of the file (in file order) carries bytes r * 7 + column, so every
// row is different from every other and any misplaced row shows.
inline uint8_t FileRowByte(uint32_t row, uint32_t column) {
    return static_cast<uint8_t>(row * 7 + column * 13 + 1);
}

inline std::vector<uint8_t> BitmapBytes(const BitmapFields& f) {
    const bool core = f.infoSize == 12;
    const size_t entrySize = core ? 3 : 4;
    const size_t headers = 14 + f.infoSize;
    const size_t rowsAt =
        headers + entrySize * static_cast<size_t>(f.paletteEntries) + f.gapBeforeRows;
    std::vector<uint8_t> bytes(rowsAt + static_cast<size_t>(f.rowBytes) * f.rows, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittle(bytes, 2, bytes.size(), 4);
    PutLittle(bytes, 10, f.pixelOffset < 0 ? rowsAt : static_cast<uint64_t>(f.pixelOffset), 4);
    PutLittle(bytes, 14, f.infoSize, 4);
    if (core) {
        // Only the low 16 bits of the sizes fit; compression and the colour
        // count have no field.
        PutLittle(bytes, 18, static_cast<uint32_t>(f.width), 2);
        PutLittle(bytes, 20, static_cast<uint32_t>(f.height), 2);
        PutLittle(bytes, 22, f.planes, 2);
        PutLittle(bytes, 24, f.bits, 2);
    } else {
        PutLittle(bytes, 18, static_cast<uint32_t>(f.width), 4);
        PutLittle(bytes, 22, static_cast<uint32_t>(f.height), 4);
        PutLittle(bytes, 26, f.planes, 2);
        PutLittle(bytes, 28, f.bits, 2);
        PutLittle(bytes, 30, f.compression, 4);
        PutLittle(bytes, 46, f.coloursUsed, 4);
    }
    for (uint32_t entry = 0; entry < f.paletteEntries; ++entry) {
        const uint32_t rgb = f.paletteRgb[entry % 2];
        // Blue, green, red.
        bytes[headers + entrySize * entry + 0] = static_cast<uint8_t>(rgb);
        bytes[headers + entrySize * entry + 1] = static_cast<uint8_t>(rgb >> 8);
        bytes[headers + entrySize * entry + 2] = static_cast<uint8_t>(rgb >> 16);
    }
    for (uint32_t row = 0; row < f.rows; ++row) {
        for (uint32_t column = 0; column < f.rowBytes; ++column) {
            bytes[rowsAt + row * f.rowBytes + column] = FileRowByte(row, column);
        }
    }
    return bytes;
}

} // namespace vx30::test
