#pragma once

#include "web/FleetModel.h"
#include "web/HistorySource.h"
#include "web/PageTexts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx30::web {

// A request as the site reads it: only what it answers from.
struct WebRequest {
    std::string Method;
    std::string Target; // path and query as sent
    std::string AcceptLanguage;
};

// Which messages an event stream carries: the fleet's cards, or one
// controller's full record and events.
struct StreamFilter {
    bool Fleet = true;
    std::string Controller; // when not Fleet
};

struct WebResponse {
    int Status = 200;
    std::string ContentType;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers; // beyond the common ones
    // The answer is an event stream: the server writes its header and hands
    // the connection to the stream hub; Body is empty.
    bool Stream = false;
    StreamFilter Filter;
    // last_event_id= of the query: the id a page names itself when it opens
    // a new stream after the browser gave up on the old one. The
    // Last-Event-ID header, when sent, wins.
    std::string LastEventId;
};

// How long a stream's history reaches back when it starts afresh.
constexpr int64_t PageEventDaysMs = int64_t{7} * 24 * 3600 * 1000;

// The page's answers, apart from sockets: pages and files, the JSON API,
// the metrics. Runs on the server's thread.
class WebSite {
public:
    WebSite(FleetModel& model, PageTexts texts, HistorySource* history, std::string version);

    WebResponse Answer(const WebRequest& request, int64_t nowMs);

    // The events a controller page starts with: from the history when the
    // feeder has one, else those the model was fed; the newest maxEvents.
    std::vector<FleetEvent> RecentEvents(const std::string& controller, int64_t sinceMs,
                                         size_t maxEvents);

    FleetModel& Model() { return model_; }

private:
    WebResponse Texts(int language);
    WebResponse ControllerApi(const std::string& name, const std::string& rest,
                              const std::string& query, int64_t nowMs);

    FleetModel& model_;
    PageTexts texts_;
    HistorySource* history_;
    std::string version_;
};

// The value of a query parameter ("a=1&b=2"), percent-decoded; none when
// absent.
std::optional<std::string> QueryValue(const std::string& query, const std::string& key);

// Percent-decoding of a path segment or query value ('+' stays '+' in a
// path); none for a malformed escape or an encoded NUL.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

} // namespace vx30::web
