// Arbitrary files through the cover picture's bitmap reader. The reader must
// never read outside the bytes it is given, and what it reports must agree
// with those bytes: a loaded picture needs all its rows inside the file, and
// a refused file leaves the picture untouched.

#include "picture/CoverBitmapRead.h"
#include "picture/CoverBitmapWrite.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx30;
    static uint8_t picture[CoverPictureBytes];
    std::memset(picture, 0x5A, sizeof picture);
    const CoverBitmapResult result = DecodeCoverBitmap(data, size, picture);
    switch (result.Status) {
    case CoverBitmapStatus::Loaded: {
        if (result.Header.PixelOffset + CoverPictureBytes > size || result.Header.Width != 320 ||
            result.Header.Height != 240 || result.Header.BitsPerPixel != 1) {
            std::abort();
        }
        // What was loaded writes and reads back the same.
        static uint8_t file[CoverBitmapFileSize];
        static uint8_t again[CoverPictureBytes];
        EncodeCoverBitmap(picture, file);
        if (DecodeCoverBitmap(file, sizeof file, again).Status != CoverBitmapStatus::Loaded ||
            std::memcmp(again, picture, sizeof picture) != 0) {
            std::abort();
        }
        break;
    }
    case CoverBitmapStatus::WrongFormat:
    case CoverBitmapStatus::Unreadable:
        for (uint8_t byte : picture) {
            if (byte != 0x5A) {
                std::abort();
            }
        }
        if (result.Status == CoverBitmapStatus::Unreadable && result.Error.empty()) {
            std::abort();
        }
        break;
    }
    return 0;
}
