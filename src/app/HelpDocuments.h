#pragma once

#include <cstdint>

namespace vx30 {

// The manuals and the maker's page, beside the program in its "help" folder.
// Languages 1 and 2 open the Chinese manuals, every other one the English.
const char* RemoteDisplayManual(uint8_t LanguageIndex);
const char* ControllerManual(uint8_t LanguageIndex);

// The maker's web address: a page of its own beside the program.
inline constexpr const char* MakerWebAddress = "help/about-maker.html";
// The address as the windows show it: what the page is, not its file name.
inline constexpr const char* MakerWebAddressText = "Tervane home page";

} // namespace vx30
