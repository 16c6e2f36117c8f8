#pragma once

#include "picture/BitmapHeader.h"
#include "picture/CoverPictureFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx30 {

enum class CoverBitmapStatus {
    Loaded,      // a 320 x 240 one-bit bitmap: the picture holds its pixels
    WrongFormat, // a sound bitmap of another size or depth: Header says what it is
    Unreadable,  // not a bitmap, or a broken one: Error says why
};

struct CoverBitmapResult {
    CoverBitmapStatus Status = CoverBitmapStatus::Unreadable;
    std::string Error;   // for a person; empty when Loaded
    BitmapHeader Header; // what the file states, unless Unreadable
    // When Loaded: the file's two-colour table. An entry a one-colour
    // palette leaves out keeps its default colour.
    CoverPictureColours Colours;
};

// The text the program shows for a bitmap of the wrong format (the
// language file may give another under "LoadPicture->Message").
inline constexpr const char* CoverBitmapFormatWarning =
    "Bitmap Format must be 320x240 1bit Bitmap!";

// A cover picture from the bytes of a bitmap file. Only a 320 x 240 bitmap
// of one bit per pixel, uncompressed, with a palette of at most two colours
// and all 240 rows inside the file is Loaded; bottom-up and top-down rows
// are both taken, rows are padded to 4 bytes (40 here), and the bits are the
// colour indices as they are, whatever colours the palette gives them (the
// palette comes back in Colours, for showing the picture). The picture is
// written only when Loaded, so a refused file leaves it as it was.
CoverBitmapResult DecodeCoverBitmap(const uint8_t* bytes, size_t size,
                                    uint8_t (&picture)[CoverPictureBytes]);

// The same from a file. Only a regular file is read, and only its headers
// and the rows: nothing is allocated whatever sizes the file claims.
CoverBitmapResult ReadCoverBitmap(const std::string& path, uint8_t (&picture)[CoverPictureBytes]);

} // namespace vx30
