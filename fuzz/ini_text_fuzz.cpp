// Any bytes as an INI file: reading must not fail, and a value written with
// IniReplace must read back as written, whatever the file held before.
#include "platform/IniText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Cuts the first line off input.
std::string_view TakeLine(std::string_view& input) {
    const size_t newline = input.find('\n');
    const std::string_view line = input.substr(0, newline);
    input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // First line the section, second the key, the rest the file.
    const std::string_view section = TakeLine(input);
    const std::string_view key = TakeLine(input);
    const std::string_view content = input;

    const std::string found = vx30::IniLookup(content, section, key, "default");
    if (found.size() > vx30::IniValueCharacterLimit * 4) {
        std::abort();
    }
    const auto replaced = vx30::IniReplace(content, section, key, "written");
    if (replaced.has_value() != vx30::IniCanWrite(section, key, "written")) {
        std::abort();
    }
    if (replaced && vx30::IniLookup(*replaced, section, key, "missing") != "written") {
        std::abort();
    }
    return 0;
}
