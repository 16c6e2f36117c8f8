#pragma once

#include <cstddef>
#include <cstdint>

namespace vx30 {

// The controller's cover picture: 320 x 240 pixels at one bit per pixel,
// rows from top to bottom, 40 bytes a row, the leftmost pixel of each byte
// in its most significant bit. A bit is the pixel's colour index, unchanged.
constexpr int32_t CoverPictureWidth = 320;
constexpr int32_t CoverPictureHeight = 240;
constexpr int32_t CoverPictureRowBytes = CoverPictureWidth / 8;
constexpr size_t CoverPictureBytes = 9600;
static_assert(CoverPictureBytes == static_cast<size_t>(CoverPictureRowBytes) * CoverPictureHeight,
              "picture layout");

// The colours in which the two colour indices of a picture are shown, as
// 0xRRGGBB. A picture loaded from a file is shown in the file's own table;
// the bits stay the indices whatever the table, so the colours are only ever
// shown, never sent. The default is a one-bit bitmap's usual table.
struct CoverPictureColours {
    uint32_t Rgb[2] = {0x000000, 0xFFFFFF}; // index 0 black, index 1 white
};

inline bool operator==(const CoverPictureColours& a, const CoverPictureColours& b) {
    return a.Rgb[0] == b.Rgb[0] && a.Rgb[1] == b.Rgb[1];
}
inline bool operator!=(const CoverPictureColours& a, const CoverPictureColours& b) {
    return !(a == b);
}

} // namespace vx30
