#pragma once

#include "picture/CoverPictureFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx30 {

// A cover picture as a bitmap file: file header, BITMAPINFOHEADER, the
// default two-colour table (index 0 black, index 1 white) and 240 bottom-up
// rows of 40 bytes.
constexpr size_t CoverBitmapPaletteOffset = 54;
constexpr size_t CoverBitmapPixelOffset = 62;
constexpr size_t CoverBitmapFileSize = CoverBitmapPixelOffset + CoverPictureBytes;

// The file's bytes; the picture's bits go in as colour indices, unchanged.
void EncodeCoverBitmap(const uint8_t (&picture)[CoverPictureBytes],
                       uint8_t (&file)[CoverBitmapFileSize]);

struct CoverBitmapWriteResult {
    bool Ok = false;
    std::string Error; // for a person; empty when Ok
};

// Writes the picture as a bitmap file at path with ReplaceFile
// (FileReplace.h): atomically, so path holds either its old content or the
// whole new picture; only over a regular file or a new one, and through a
// symbolic link to its file. Error says why not, without the path.
CoverBitmapWriteResult WriteCoverBitmap(const std::string& path,
                                        const uint8_t (&picture)[CoverPictureBytes]);

} // namespace vx30
