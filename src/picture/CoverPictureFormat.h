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

} // namespace vx30
