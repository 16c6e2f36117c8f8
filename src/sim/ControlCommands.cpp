#include "sim/ControlCommands.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vx30::sim {

namespace {

constexpr uint8_t AmberLamp = 0x04;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// A whole number in range, decimal or with 0x in hex.
bool Number(const std::string& text, unsigned long long high, unsigned long long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(hex ? text.c_str() + 2 : text.c_str(), &end, hex ? 16 : 10);
    return errno == 0 && *end == '\0' && value <= high;
}

struct CodeKey {
    uint32_t Spn = 0;
    uint8_t Fmi = 0;
};

bool ReadKey(const std::vector<std::string>& words, CodeKey& key, std::string& error) {
    unsigned long long spn = 0;
    unsigned long long fmi = 0;
    if (!Number(words[1], 0x7FFFF, spn)) {
        error = "SPN must be a whole number from 0 to 524287: " + words[1];
        return false;
    }
    if (!Number(words[2], 31, fmi)) {
        error = "FMI must be a whole number from 0 to 31: " + words[2];
        return false;
    }
    key.Spn = static_cast<uint32_t>(spn);
    key.Fmi = static_cast<uint8_t>(fmi);
    return true;
}

} // namespace

bool ApplyControlLine(std::string_view line, ControllerModel& model, bool alert,
                      std::string& error) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') {
        return true;
    }
    const std::string& command = words[0];
    if (command == "add" && words.size() >= 3 && words.size() <= 5) {
        CodeKey key;
        if (!ReadKey(words, key, error)) {
            return false;
        }
        unsigned long long occurrences = 1;
        unsigned long long lamps = AmberLamp;
        if (words.size() >= 4 && !Number(words[3], 255, occurrences)) {
            error = "OCCURRENCES must be a whole number from 0 to 255: " + words[3];
            return false;
        }
        if (words.size() == 5 && !Number(words[4], 255, lamps)) {
            error = "LAMPS must be a byte, 0 to 255 or 0x00 to 0xFF: " + words[4];
            return false;
        }
        TroubleCode code;
        code.Spn = key.Spn;
        code.Fmi = key.Fmi;
        code.OccurrenceCount = static_cast<uint8_t>(occurrences);
        code.LampStatus = static_cast<uint8_t>(lamps);
        code.EngineHours = model.EngineHoursRaw();
        model.AddTroubleCode(code, alert);
        return true;
    }
    if (command == "clear" && words.size() == 3) {
        CodeKey key;
        if (!ReadKey(words, key, error)) {
            return false;
        }
        model.RemoveTroubleCode(key.Spn, key.Fmi);
        return true;
    }
    if (command == "clear-all" && words.size() == 1) {
        model.FillTroubleCodes(0);
        model.SetAlert(0);
        return true;
    }
    error = "not a command: expected add SPN FMI [OCCURRENCES [LAMPS]], clear SPN FMI or "
            "clear-all";
    return false;
}

} // namespace vx30::sim
