#include "app/HelpDocuments.h"

namespace vx30 {

namespace {
bool Chinese(uint8_t LanguageIndex) {
    return LanguageIndex == 1 || LanguageIndex == 2;
}
} // namespace

const char* RemoteDisplayManual(uint8_t LanguageIndex) {
    return Chinese(LanguageIndex) ? "help/remote-display-manual-zh-TW.html"
                                  : "help/remote-display-manual-en.html";
}

const char* ControllerManual(uint8_t LanguageIndex) {
    return Chinese(LanguageIndex) ? "help/controller-manual-zh-TW.html"
                                  : "help/controller-manual-en.html";
}

} // namespace vx30
