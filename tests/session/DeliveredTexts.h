#pragma once

// The delivered language file's text, for tests of what the program shows
// in each language.

#include <fstream>
#include <sstream>
#include <string>

namespace vx30 {

inline std::string DeliveredLanguageContent() {
    std::ifstream file(std::string(VX30_SOURCE_DIR) + "/resources/lang/VX-30 Language.ini",
                       std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace vx30
