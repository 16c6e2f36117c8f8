#include "views/ParameterSnapshot.h"

#include "protocol/LiveTables.h"
#include "views/JsonWholeNumber.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>

namespace vx30 {

namespace {

using Json = nlohmann::json;

bool ReadText(const Json& object, const char* key, std::string& value, std::string& error) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        error = std::string("\"") + key + "\" is missing or not a text";
        return false;
    }
    value = found->get<std::string>();
    return true;
}

bool ReadWhole(const Json& object, const char* key, int32_t& value, std::string& error) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        error = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    // A value the controller could not hold is refused rather than cut to
    // 32 bits, which would load some other value unseen.
    int64_t whole = 0;
    if (!WholeNumberWithin(*found, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max(), whole)) {
        error = std::string("\"") + key + "\" " + WholeNumberText(*found) + " is out of range";
        return false;
    }
    value = static_cast<int32_t>(whole);
    return true;
}

bool ReadParameter(const Json& item, SnapshotParameter& parameter, std::string& error) {
    if (!item.is_object()) {
        error = "a parameter is not an object";
        return false;
    }
    if (!ReadWhole(item, "id", parameter.Id, error) ||
        !ReadText(item, "name", parameter.Name, error) ||
        !ReadWhole(item, "raw", parameter.Raw, error) ||
        !ReadText(item, "shown", parameter.Shown, error)) {
        return false;
    }
    if (parameter.Id < 1 || parameter.Id > ParameterCount) {
        error = "parameter ID " + std::to_string(parameter.Id) + " is outside 1.." +
                std::to_string(ParameterCount);
        return false;
    }
    return true;
}

} // namespace

std::string SnapshotModelOf(const std::string& barCode) {
    return barCode.substr(0, 4);
}

std::string ParameterSnapshotJson(const ParameterSnapshot& snapshot) {
    // ordered_json keeps the fields in the order people expect to read them.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
    for (const SnapshotParameter& parameter : snapshot.Parameters) {
        nlohmann::ordered_json item;
        item["id"] = parameter.Id;
        item["name"] = parameter.Name;
        item["raw"] = parameter.Raw;
        item["shown"] = parameter.Shown;
        parameters.push_back(std::move(item));
    }
    nlohmann::ordered_json root;
    root["snapshot"] = SnapshotFormatName;
    root["version"] = SnapshotFormatVersion;
    root["model"] = snapshot.Model;
    root["barcode"] = snapshot.BarCode;
    root["firmware"] = snapshot.Firmware;
    root["time"] = snapshot.Time;
    root["parameters"] = std::move(parameters);
    // Texts from the controller are not always UTF-8: replace what is not,
    // instead of refusing to save.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool ReadParameterSnapshot(std::string_view text, ParameterSnapshot& snapshot, std::string& error) {
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a parameter snapshot (not a JSON object)";
        return false;
    }
    const auto name = root.find("snapshot");
    if (name == root.end() || *name != SnapshotFormatName) {
        error = "not a parameter snapshot (no \"snapshot\": \"" + std::string(SnapshotFormatName) +
                "\")";
        return false;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        error = "\"version\" is missing or not a whole number";
        return false;
    }
    // Versions count from 1; a larger one than ours is a newer layout.
    const std::string written = WholeNumberText(*version);
    int64_t number = 0;
    if (written == "0" || written[0] == '-') {
        error = "\"version\" " + written + " is no snapshot version";
        return false;
    }
    if (!WholeNumberWithin(*version, 1, SnapshotFormatVersion, number)) {
        error = "written by a newer program (version " + written + ")";
        return false;
    }
    ParameterSnapshot read;
    if (!ReadText(root, "model", read.Model, error) ||
        !ReadText(root, "barcode", read.BarCode, error) ||
        !ReadText(root, "firmware", read.Firmware, error) ||
        !ReadText(root, "time", read.Time, error)) {
        return false;
    }
    const auto parameters = root.find("parameters");
    if (parameters == root.end() || !parameters->is_array()) {
        error = "\"parameters\" is missing or not a list";
        return false;
    }
    std::set<int32_t> seen;
    for (const Json& item : *parameters) {
        SnapshotParameter parameter;
        if (!ReadParameter(item, parameter, error)) {
            return false;
        }
        if (!seen.insert(parameter.Id).second) {
            error = "parameter ID " + std::to_string(parameter.Id) + " is given twice";
            return false;
        }
        read.Parameters.push_back(std::move(parameter));
    }
    snapshot = std::move(read);
    return true;
}

} // namespace vx30
