#include "ctl/TextWidth.h"

#include <cstdint>

namespace vx30::ctl {

namespace {

bool Wide(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool Combining(uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

} // namespace

size_t DisplayWidth(std::string_view text) {
    size_t width = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t c = lead;
        size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        }
        if (i + length > text.size()) {
            length = 1;
            c = lead;
        }
        for (size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        width += Combining(c) ? 0 : (Wide(c) ? 2 : 1);
        i += length;
    }
    return width;
}

void AppendPadded(std::string& out, std::string_view text, size_t width) {
    out += text;
    for (size_t used = DisplayWidth(text); used < width; ++used) {
        out += ' ';
    }
}

void AppendRightAligned(std::string& out, std::string_view text, size_t width) {
    for (size_t used = DisplayWidth(text); used < width; ++used) {
        out += ' ';
    }
    out += text;
}

} // namespace vx30::ctl
