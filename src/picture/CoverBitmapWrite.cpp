#include "picture/CoverBitmapWrite.h"

#include "picture/BitmapHeader.h"
#include "platform/FileReplace.h"

#include <cstring>

namespace vx30 {

namespace {

void PutLittle16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void PutLittle32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

void EncodeCoverBitmap(const uint8_t (&picture)[CoverPictureBytes],
                       uint8_t (&file)[CoverBitmapFileSize]) {
    std::memset(file, 0, sizeof file);
    file[0] = 'B';
    file[1] = 'M';
    PutLittle32(file + 2, static_cast<uint32_t>(CoverBitmapFileSize));
    PutLittle32(file + 10, static_cast<uint32_t>(CoverBitmapPixelOffset));

    uint8_t* info = file + BitmapFileHeaderSize;
    PutLittle32(info, static_cast<uint32_t>(BitmapInfoHeaderSize));
    PutLittle32(info + 4, static_cast<uint32_t>(CoverPictureWidth));
    PutLittle32(info + 8, static_cast<uint32_t>(CoverPictureHeight)); // bottom-up rows
    PutLittle16(info + 12, 1);                                        // planes
    PutLittle16(info + 14, 1);                                        // bits per pixel
    PutLittle32(info + 16, BitmapUncompressed);
    PutLittle32(info + 20, static_cast<uint32_t>(CoverPictureBytes));
    PutLittle32(info + 32, 2); // colours used
    PutLittle32(info + 36, 2); // colours important

    // Index 0 black, index 1 white, as blue, green, red, reserved.
    uint8_t* palette = file + CoverBitmapPaletteOffset;
    palette[4] = 0xFF;
    palette[5] = 0xFF;
    palette[6] = 0xFF;

    uint8_t* rows = file + CoverBitmapPixelOffset;
    for (int32_t imageRow = 0; imageRow < CoverPictureHeight; ++imageRow) {
        const int32_t fileRow = CoverPictureHeight - 1 - imageRow;
        std::memcpy(rows + static_cast<size_t>(fileRow) * CoverPictureRowBytes,
                    picture + static_cast<size_t>(imageRow) * CoverPictureRowBytes,
                    CoverPictureRowBytes);
    }
}

CoverBitmapWriteResult WriteCoverBitmap(const std::string& path,
                                        const uint8_t (&picture)[CoverPictureBytes]) {
    uint8_t file[CoverBitmapFileSize];
    EncodeCoverBitmap(picture, file);
    const FileReplaceResult replaced = ReplaceFile(path, file, sizeof file);
    CoverBitmapWriteResult result;
    result.Ok = replaced.Ok;
    result.Error = replaced.Error;
    return result;
}

} // namespace vx30
