#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx30 {

// Sizes of the parts of a Windows bitmap file that come before its palette.
constexpr size_t BitmapFileHeaderSize = 14;
constexpr size_t BitmapCoreHeaderSize = 12; // BITMAPCOREHEADER (OS/2 1.x)
constexpr size_t BitmapInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr size_t BitmapV4HeaderSize = 108;
constexpr size_t BitmapV5HeaderSize = 124;
// Enough leading bytes to read the headers of any file this reader takes.
constexpr size_t BitmapHeadersMaxSize = BitmapFileHeaderSize + BitmapV5HeaderSize;

constexpr uint32_t BitmapUncompressed = 0; // BI_RGB

// What a bitmap file states about itself, checked for consistency with the
// file's size but not yet for being a cover picture.
struct BitmapHeader {
    uint32_t PixelOffset = 0; // where the rows begin
    uint32_t InfoHeaderSize = 0;
    int32_t Width = 0;         // pixels, above 0
    int32_t Height = 0;        // rows, above 0 (the sign of the file's field is in TopDown)
    bool TopDown = false;      // first row in the file is the top row
    uint16_t BitsPerPixel = 0; // 1, 2, 4, 8, 16, 24 or 32
    uint32_t Compression = 0;
    uint32_t ColoursUsed = 0;     // palette entries as stated; 0 means the full palette
    uint8_t PaletteEntrySize = 4; // 3 after the 12-byte header, 4 after the others
};

// Reads the file header and the info header from the first `available`
// bytes of a file of fileSize bytes. Takes the 12-byte BITMAPCOREHEADER
// (16-bit width and height, rows always bottom-up, no compression, a full
// palette of 3-byte entries), BITMAPINFOHEADER and the V2, V3, V4 and V5
// headers that extend it. Refuses, with a reason in error: a file too short
// for its headers, a missing "BM" signature, any other header (the 64-byte
// OS/2 2.x one included), a width or height of 0 or below
// (a negative height means top-down rows and is taken), planes other than
// 1, a bit count no bitmap has, and a pixel offset inside the headers or past
// the end of the file. Nothing is allocated; no field is trusted before it is
// checked against the bytes there are.
bool ParseBitmapHeader(const uint8_t* bytes, size_t available, uint64_t fileSize,
                       BitmapHeader& header, std::string& error);

} // namespace vx30
