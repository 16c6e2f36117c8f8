#include "gateway/WebHistory.h"

#include "events/EventFields.h"
#include "history/CurveItems.h"
#include "history/DayFileName.h"
#include "history/RecordFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

namespace vx30::gateway {

namespace {

constexpr size_t DayTextLength = 8;
constexpr const char* DayFileExtension = ".rec";

bool IsDayText(const std::string& text) {
    return text.size() == DayTextLength && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

} // namespace

web::FleetEvent FleetEventOf(const Event& event) {
    web::FleetEvent fleet;
    fleet.Id = event.Id;
    fleet.TimeMs = event.Time.UtcMilliseconds;
    fleet.Kind = std::string(EventKindName(event.Kind));
    fleet.Barcode = event.BarCode;
    if (IsTroubleCodeKind(event.Kind)) {
        fleet.Spn = event.Code.Spn;
        fleet.Fmi = event.Code.Fmi;
    }
    fleet.Details = EventDetailsText(event);
    return fleet;
}

WebHistory::WebHistory(web::FleetModel& model, std::string eventsFile,
                       std::map<std::string, std::string> foldersByName)
    : model_(model), eventsFile_(std::move(eventsFile)), foldersByName_(std::move(foldersByName)) {}

WebHistory::~WebHistory() = default;

std::string WebHistory::BarCodeOf(const std::string& controller) const {
    const web::FleetModel::ControllerPtr state = model_.Controller(controller);
    return state ? state->Barcode : std::string();
}

bool WebHistory::Events(const std::string& controller, int64_t sinceMs, size_t limit,
                        std::vector<web::FleetEvent>& events) {
    const std::string barCode = BarCodeOf(controller);
    if (barCode.empty() || foldersByName_.count(controller) == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(storeMutex_);
    if (!storeTried_) {
        storeTried_ = true;
        store_.Open(eventsFile_);
    }
    if (!store_.Recording()) {
        return false;
    }
    EventQuery query;
    query.SinceUtcMilliseconds = sinceMs;
    query.BarCode = barCode;
    query.NewestFirst = true;
    query.Limit = static_cast<int64_t>(limit);
    std::vector<Event> found;
    if (!store_.Query(query, found).Ok) {
        return false;
    }
    events.clear();
    for (auto event = found.rbegin(); event != found.rend(); ++event) {
        events.push_back(FleetEventOf(*event));
    }
    return true;
}

std::map<std::string, std::string> WebHistory::DayFiles(const std::string& controller) const {
    std::map<std::string, std::string> days;
    const auto folder = foldersByName_.find(controller);
    if (folder == foldersByName_.end()) {
        return days;
    }
    const std::string barCode = DayFileBarcode(BarCodeOf(controller));
    std::error_code error;
    std::filesystem::directory_iterator files(RecordFolderPath(folder->second), error);
    for (; !error && files != std::filesystem::directory_iterator(); files.increment(error)) {
        const std::string name = files->path().filename().string();
        const size_t extension = name.size() >= 4 ? name.size() - 4 : 0;
        if (name.size() <= DayTextLength + 1 + 4 ||
            name.compare(extension, 4, DayFileExtension) != 0 || name[DayTextLength] != '-' ||
            !IsDayText(name.substr(0, DayTextLength))) {
            continue;
        }
        const std::string fileBarCode =
            name.substr(DayTextLength + 1, extension - DayTextLength - 1);
        if (!barCode.empty() && fileBarCode != barCode) {
            continue;
        }
        // Of a controller without a bar code yet, any one file of the day.
        days.emplace(name.substr(0, DayTextLength), files->path().string());
    }
    return days;
}

std::vector<std::string> WebHistory::Days(const std::string& controller) {
    std::vector<std::string> days;
    for (const auto& [day, path] : DayFiles(controller)) {
        days.push_back(day);
    }
    std::reverse(days.begin(), days.end());
    return days;
}

bool WebHistory::Curve(const std::string& controller, int item, const std::string& day,
                       std::vector<web::CurvePoint>& points, std::string& error) {
    if (item < 1 || item > CurveItemCount) {
        error = "no curve item " + std::to_string(item);
        return false;
    }
    if (!IsDayText(day)) {
        error = "a day is YYYYMMDD";
        return false;
    }
    const auto days = DayFiles(controller);
    const auto file = days.find(day);
    if (file == days.end()) {
        error = "no day file for " + day;
        return false;
    }
    // A whole day is over a megabyte: not on the stack.
    auto record = std::make_unique<CurveRecord>();
    std::string reason;
    const RecordFileLoad load = LoadRecordFile(file->second, *record, &reason);
    if (load == RecordFileLoad::Missing || load == RecordFileLoad::Failed) {
        error = "cannot read the day file of " + day + ": " + reason;
        return false;
    }
    points.clear();
    for (int32_t second = 0; second < SecondsPerDay; ++second) {
        if (const auto value = CurveItemValue(item, *record, second)) {
            points.push_back({second, *value});
        }
    }
    return true;
}

} // namespace vx30::gateway
