#include "ctl/ParameterTable.h"

#include "link/ParameterChoices.h"
#include "link/ParameterUnits.h"
#include "protocol/ProtocolConstants.h"
#include "tool/OptionValues.h"

#include <cctype>

namespace vx30::ctl {

using namespace tool;

namespace {

template <size_t N> constexpr int32_t Count(const char* const (&)[N]) {
    return static_cast<int32_t>(N);
}

ParameterMeaning List(uint8_t id, const char* key, const char* name, const char* const* choices,
                      int32_t count) {
    return {id, key, name, "", true, 0, count - 1, choices, count};
}

ParameterMeaning Range(uint8_t id, const char* key, const char* name, const char* unit,
                       int32_t minimum, int32_t maximum) {
    return {id, key, name, unit, true, minimum, maximum, nullptr, 0};
}

ParameterMeaning ReadOnly(uint8_t id, const char* key, const char* name, const char* unit) {
    return {id, key, name, unit, false, 0, 0, nullptr, 0};
}

const ParameterMeaning Meanings[ParameterCount] = {
    Range(1, "DisplayUnitSetting->Label16", "LCD Brightness", "", 0, 10),
    Range(2, "DisplayUnitSetting->Label8", "Fuel Tank", "Litre", 0, 10000),
    Range(3, "DisplayUnitSetting->Label9", "Service Hour", "Hours", 0, 9999),
    ReadOnly(4, "DisplayUnitSetting->Label10", "Start Engine Hour", "Hours"),
    List(5, "DisplayUnitSetting->Label17", "Beep ON/OFF", OffOn, Count(OffOn)),
    List(6, "DisplayUnitSetting->Label1", "Speed Unit", SpeedUnits, Count(SpeedUnits)),
    List(7, "DisplayUnitSetting->Label2", "Distance Unit", DistanceUnits, Count(DistanceUnits)),
    List(8, "DisplayUnitSetting->Label3", "Pressure Unit", PressureUnits, Count(PressureUnits)),
    List(9, "DisplayUnitSetting->Label4", "Volume Unit", VolumeUnits, Count(VolumeUnits)),
    List(10, "DisplayUnitSetting->Label5", "Temperature Unit", TemperatureUnits,
         Count(TemperatureUnits)),
    List(11, "DisplayUnitSetting->Label14", "Language Select", Languages, Count(Languages)),
    List(12, "DisplayUnitSetting->Label18", "Quad Meter Adjust ON/OFF", OffOn, Count(OffOn)),
    Range(13, "DisplayUnitSetting->Label6", "Max RPM of Engine Speed", "", 2000, 9000),
    Range(14, "DisplayUnitSetting->Label7", "Max Speed of Vehicle Speed", "", 100, 200),
    List(15, "DisplayUnitSetting->Label15", "Graph Line of Time Range", TimeRanges,
         Count(TimeRanges)),
    ReadOnly(16, nullptr, "", ""),
    ReadOnly(17, nullptr, "", ""),
    ReadOnly(18, nullptr, "", ""),
    ReadOnly(19, nullptr, "", ""),
    ReadOnly(20, nullptr, "", ""),
    ReadOnly(21, nullptr, "", ""),
    ReadOnly(22, nullptr, "Newest ADTC Record", ""),
    ReadOnly(23, nullptr, "ADTC Records Held", ""),
    ReadOnly(24, "FirmwareVersion->Caption", "Firmware Version", ""),
    ReadOnly(25, "BarcodeNo->Caption", "Barcode No", ""),
    ReadOnly(26, "BarcodeNo->Caption", "Barcode No", ""),
    ReadOnly(27, "BarcodeNo->Caption", "Barcode No", ""),
    ReadOnly(28, "DeviceAddress->Caption", "Device Address", ""),
    ReadOnly(29, nullptr, "ADTC Alert", ""),
    Range(30, "DisplayUnitSetting->Label20", "J1939 Device Address", "", 1, 254),
    List(31, "DisplayUnitSetting->Label21", "J1939 Request", NoYes, Count(NoYes)),
    Range(32, "DisplayUnitSetting->Label22", "J1939 Request Time", "Sec", 1, 30),
};

const ParameterMeaning NoMeaning{};

// The four characters a parameter carries, low byte first, up to a zero
// byte; a byte above 0x7F read as Latin-1, as the identity boxes read them.
std::string CharactersOf(int32_t value) {
    std::string text;
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        const auto byte = static_cast<unsigned char>((bits >> shift) & 0xFF);
        if (byte == 0) {
            break;
        }
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

} // namespace

const ParameterMeaning& MeaningOf(int32_t id) {
    if (id < 1 || id > ParameterCount) {
        return NoMeaning;
    }
    return Meanings[id - 1];
}

std::string ParameterName(const ParameterMeaning& meaning, const LanguageChoice& language) {
    if (meaning.LanguageKey == nullptr) {
        return meaning.Name;
    }
    return ChosenText(language, meaning.LanguageKey, meaning.Name);
}

std::string ParameterValueText(const ParameterMeaning& meaning, int32_t value) {
    if (meaning.Choices != nullptr && value >= 0 && value < meaning.ChoiceCount) {
        return meaning.Choices[value];
    }
    switch (meaning.Id) {
    case 1:
        return LcdBrightnessText(value);
    case ParameterId::EngineHours:
        return StartEngineHourText(value, ".");
    case ParameterId::FirmwareVersion:
    case ParameterId::Barcode1:
    case ParameterId::Barcode2:
    case ParameterId::Barcode3:
        return CharactersOf(value);
    default:
        return std::to_string(value);
    }
}

bool ParseParameterValue(const ParameterMeaning& meaning, const std::string& text, int32_t& value,
                         std::string& error) {
    if (!meaning.Writable) {
        error = "parameter " + std::to_string(meaning.Id) + " cannot be written";
        return false;
    }
    for (int32_t index = 0; index < meaning.ChoiceCount; ++index) {
        if (SameIgnoringCase(text, meaning.Choices[index])) {
            value = index;
            return true;
        }
    }
    int64_t number = 0;
    if (ParseWholeNumber(text, meaning.Minimum, meaning.Maximum, number)) {
        value = static_cast<int32_t>(number);
        return true;
    }
    error = "parameter " + std::to_string(meaning.Id) + " (" + meaning.Name + ") takes ";
    if (meaning.Choices != nullptr) {
        error += std::to_string(meaning.Minimum) + ".." + std::to_string(meaning.Maximum) + " (";
        for (int32_t index = 0; index < meaning.ChoiceCount; ++index) {
            error += index == 0 ? "" : ", ";
            error += meaning.Choices[index];
        }
        error += ")";
    } else {
        error += "a whole number from " + std::to_string(meaning.Minimum) + " to " +
                 std::to_string(meaning.Maximum);
    }
    error += ", not \"" + text + "\"";
    return false;
}

} // namespace vx30::ctl
