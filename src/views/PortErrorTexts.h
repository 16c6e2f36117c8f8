#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx30 {

// Why a network port failed, in the chosen language: the fixed phrases of
// the network port ("the server closed the connection", "the server at
// HOST:PORT would not set 38400 8N1", ...) are taken from the language
// file's PortError-> keys; addresses, names and the system's own words
// stay as they are. Any other text comes back unchanged.
std::string LocalizedPortError(const std::string& english, std::string_view languageFileContent,
                               uint8_t LanguageIndex);

} // namespace vx30
