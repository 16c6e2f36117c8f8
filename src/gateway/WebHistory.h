#pragma once

#include "events/Event.h"
#include "events/EventStore.h"
#include "web/FleetModel.h"
#include "web/HistorySource.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vx30::gateway {

// An event of the history as the page shows it: the kind's stable name,
// the code's SPN and FMI, the other fields as one plain line.
web::FleetEvent FleetEventOf(const Event& event);

// The gateway's history for its page, read on the web server's thread: the
// events from the event history (its own connection to the file, so the
// tick's appends never wait for a page) and the curves from each
// controller's day files. A controller is known by its name; its bar code
// (which names its day files and its events) is the one the model holds.
class WebHistory final : public web::HistorySource {
public:
    // foldersByName: each controller's folder, which holds its Record folder.
    WebHistory(web::FleetModel& model, std::string eventsFile,
               std::map<std::string, std::string> foldersByName);
    ~WebHistory() override;

    bool Events(const std::string& controller, int64_t sinceMs, size_t limit,
                std::vector<web::FleetEvent>& events) override;
    std::vector<std::string> Days(const std::string& controller) override;
    bool Curve(const std::string& controller, int item, const std::string& day,
               std::vector<web::CurvePoint>& points, std::string& error) override;

private:
    std::string BarCodeOf(const std::string& controller) const;
    // The controller's day files, by day (YYYYMMDD): those of its bar code,
    // or of any when it has none yet.
    std::map<std::string, std::string> DayFiles(const std::string& controller) const;

    web::FleetModel& model_;
    const std::string eventsFile_;
    const std::map<std::string, std::string> foldersByName_;
    std::mutex storeMutex_; // the store is one thread's at a time
    EventStore store_;
    bool storeTried_ = false;
};

} // namespace vx30::gateway
