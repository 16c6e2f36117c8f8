#include "ctl/ParameterSnapshot.h"

#include "ctl/ParameterTable.h"
#include "platform/FileRead.h"
#include "tool/JsonText.h"
#include "views/JsonWholeNumber.h"
#include "views/ParameterSnapshot.h"
#include "views/PrintableText.h"

#include <limits>

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr const char* SnapshotName = SnapshotFormatName;
constexpr int64_t SnapshotVersion = SnapshotFormatVersion;
// A snapshot is about 4 KB; anything far larger is not one.
constexpr size_t SnapshotSizeCap = size_t{1} << 20;

std::string ShownValue(const ParameterMeaning& meaning, int32_t value) {
    std::string text = ParameterValueText(meaning, value);
    if (meaning.Unit[0] != '\0') {
        text += std::string(" ") + meaning.Unit;
    }
    return text;
}

bool TextField(const JsonDocument& document, const char* key, std::string& text,
               std::string& error) {
    const auto found = document.find(key);
    if (found == document.end() || !found->is_string()) {
        error = std::string("it has no \"") + key + "\" text";
        return false;
    }
    text = found->get<std::string>();
    return true;
}

bool ReadValue(const JsonDocument& item, ParameterSnapshot& snapshot, std::string& error) {
    const auto id = item.find("id");
    const auto raw = item.find("raw");
    if (!item.is_object() || id == item.end() || !id->is_number_integer() || raw == item.end()) {
        error = "a parameter has no \"id\" or no \"raw\" value";
        return false;
    }
    int64_t number = 0;
    if (!WholeNumberWithin(*id, 1, ParameterCount, number)) {
        error = "parameter ID " + WholeNumberText(*id) + " is outside 1..32";
        return false;
    }
    const ParameterMeaning& meaning = MeaningOf(static_cast<int32_t>(number));
    const std::string label =
        "parameter " + std::to_string(number) +
        (meaning.Name[0] != '\0' ? std::string(" (") + meaning.Name + ")" : std::string());
    if (!raw->is_number_integer()) {
        error = label + " has no whole number as its raw value";
        return false;
    }
    int64_t whole = 0;
    if (!WholeNumberWithin(*raw, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max(), whole)) {
        error = label + " holds " + WholeNumberText(*raw) + ", more than a parameter can hold";
        return false;
    }
    std::optional<int32_t>& value = snapshot.Values[static_cast<size_t>(number - 1)];
    if (value) {
        error = label + " is given twice";
        return false;
    }
    value = static_cast<int32_t>(whole);
    int32_t checked = 0;
    std::string why;
    if (meaning.Writable && !ParseParameterValue(meaning, std::to_string(*value), checked, why)) {
        error = label + " holds " + std::to_string(*value) + ", out of its range: " + why;
        return false;
    }
    return true;
}

} // namespace

std::string ModelOf(const std::string& barCode) {
    return SnapshotModelOf(barCode);
}

ParameterSnapshot SnapshotOf(const ProgramState& state, const std::string& time) {
    ParameterSnapshot snapshot;
    snapshot.BarCode = state.Identity.BarcodeNo;
    snapshot.Model = ModelOf(snapshot.BarCode);
    snapshot.Firmware = state.Identity.FirmwareVersion;
    snapshot.Time = time;
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        // A value the link has not read is no value of the controller's.
        if (state.ParameterList[id - 1].valid) {
            snapshot.Values[static_cast<size_t>(id - 1)] = state.ParameterList[id - 1].value;
        }
    }
    return snapshot;
}

std::string SnapshotFileText(const ParameterSnapshot& snapshot, const LanguageChoice& language) {
    JsonDocument parameters = JsonDocument::array();
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        const std::optional<int32_t>& value = snapshot.Values[static_cast<size_t>(id - 1)];
        if (!value) {
            continue;
        }
        const ParameterMeaning& meaning = MeaningOf(id);
        parameters.push_back({{"id", id},
                              {"name", ParameterName(meaning, language)},
                              {"raw", *value},
                              {"shown", ParameterValueText(meaning, *value)},
                              {"unit", meaning.Unit},
                              {"writable", meaning.Writable}});
    }
    const JsonDocument document = {{"snapshot", SnapshotName},
                                   {"version", SnapshotVersion},
                                   {"model", snapshot.Model},
                                   {"barcode", snapshot.BarCode},
                                   {"firmware", snapshot.Firmware},
                                   {"time", snapshot.Time},
                                   {"parameters", std::move(parameters)}};
    // Indented, one parameter a few lines: a snapshot is also read and
    // compared by people, and kept under version control.
    return document.dump(2, ' ', false, JsonDocument::error_handler_t::replace) + "\n";
}

bool ParseSnapshot(const std::string& text, ParameterSnapshot& snapshot, std::string& error) {
    snapshot = ParameterSnapshot{};
    const JsonDocument document = JsonDocument::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "it is no JSON";
        return false;
    }
    const auto name = document.is_object() ? document.find("snapshot") : document.end();
    if (!document.is_object() || name == document.end() || *name != SnapshotName) {
        error = "it is no VX-30 parameter snapshot";
        return false;
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) {
        error = "it has no version";
        return false;
    }
    // Versions count from 1; a larger one than ours is a newer layout.
    const std::string written = WholeNumberText(*version);
    int64_t number = 0;
    if (written == "0" || written[0] == '-') {
        error = "its version " + written + " is no snapshot version";
        return false;
    }
    if (!WholeNumberWithin(*version, 1, SnapshotVersion, number)) {
        error = "it was written by a newer program (version " + written + ")";
        return false;
    }
    if (!TextField(document, "model", snapshot.Model, error) ||
        !TextField(document, "barcode", snapshot.BarCode, error) ||
        !TextField(document, "firmware", snapshot.Firmware, error) ||
        !TextField(document, "time", snapshot.Time, error)) {
        return false;
    }
    const auto parameters = document.find("parameters");
    if (parameters == document.end() || !parameters->is_array()) {
        error = "it has no list of parameters";
        return false;
    }
    for (const JsonDocument& item : *parameters) {
        if (!ReadValue(item, snapshot, error)) {
            return false;
        }
    }
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        if (MeaningOf(id).Writable && !snapshot.Values[static_cast<size_t>(id - 1)]) {
            error = "parameter " + std::to_string(id) + " (" + MeaningOf(id).Name + ") is missing";
            return false;
        }
    }
    return true;
}

bool ReadSnapshotFile(const std::string& path, ParameterSnapshot& snapshot, std::string& error) {
    std::string text;
    const FileReadResult read = ReadWholeFile(path, SnapshotSizeCap, text);
    if (read.Status == FileReadStatus::Missing) {
        error = "cannot read " + path + ": there is no such file";
        return false;
    }
    if (read.Status != FileReadStatus::Ok) {
        error = "cannot read " + path + ": " + read.Error;
        return false;
    }
    std::string why;
    if (!ParseSnapshot(text, snapshot, why)) {
        error = "cannot use " + path + ": " + why;
        return false;
    }
    return true;
}

int32_t FirstUnreadWritable(const ParameterSnapshot& snapshot) {
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        if (MeaningOf(id).Writable && !snapshot.Values[static_cast<size_t>(id - 1)]) {
            return id;
        }
    }
    return 0;
}

std::vector<ParameterDifference> SnapshotDifferences(const ParameterSnapshot& from,
                                                     const ParameterSnapshot& to) {
    std::vector<ParameterDifference> differences;
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        const std::optional<int32_t>& a = from.Values[static_cast<size_t>(id - 1)];
        const std::optional<int32_t>& b = to.Values[static_cast<size_t>(id - 1)];
        if (MeaningOf(id).Writable && a && b && *a != *b) {
            differences.push_back({id, *a, *b});
        }
    }
    return differences;
}

std::string DifferenceLine(const ParameterDifference& difference, const LanguageChoice& language) {
    const ParameterMeaning& meaning = MeaningOf(difference.Id);
    std::string line = difference.Id < 10 ? "  " : " ";
    line += std::to_string(difference.Id) + "  " + ParameterName(meaning, language) + ": " +
            ShownValue(meaning, difference.From) + " -> " + ShownValue(meaning, difference.To);
    return PrintableText(line) + "\n";
}

} // namespace vx30::ctl
