#include "web/WebSite.h"

#include "web/FleetJson.h"
#include "web/MetricsText.h"
#include "web/Utf8Text.h"
#include "web/WebFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vx30::web {

namespace {

constexpr const char* JsonType = "application/json; charset=utf-8";
constexpr const char* TextType = "text/plain; charset=utf-8";
constexpr size_t CurvePointsPerDay = 2880; // one per 30 s
constexpr size_t MaxEventsPerAnswer = 5000;

WebResponse Plain(int status, std::string text) {
    WebResponse response;
    response.Status = status;
    response.ContentType = TextType;
    response.Body = std::move(text) + "\n";
    return response;
}

WebResponse Json(std::string body) {
    WebResponse response;
    response.ContentType = JsonType;
    response.Body = std::move(body);
    return response;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsDay(const std::string& day) {
    return day.size() == 8 && std::all_of(day.begin(), day.end(),
                                          [](unsigned char c) { return std::isdigit(c) != 0; });
}

template <class Number> std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0 || (high == 0 && low == 0)) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> QueryValue(const std::string& query, const std::string& key) {
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string_view pair(query.data() + start, end - start);
        const size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        if (name == key) {
            return PercentDecode(equals == std::string_view::npos ? std::string_view()
                                                                  : pair.substr(equals + 1),
                                 true);
        }
        start = end + 1;
    }
    return std::nullopt;
}

WebSite::WebSite(FleetModel& model, PageTexts texts, HistorySource* history, std::string version)
    : model_(model), texts_(std::move(texts)), history_(history), version_(std::move(version)) {}

std::vector<FleetEvent> WebSite::RecentEvents(const std::string& controller, int64_t sinceMs,
                                              size_t maxEvents) {
    std::vector<FleetEvent> events;
    if (history_ != nullptr && history_->Events(controller, sinceMs, maxEvents, events)) {
        return events;
    }
    events.clear();
    for (const auto& event : model_.Events(controller, sinceMs)) {
        events.push_back(*event);
    }
    if (events.size() > maxEvents) {
        events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(maxEvents));
    }
    return events;
}

WebResponse WebSite::Texts(int language) {
    nlohmann::json texts = nlohmann::json::object();
    for (const auto& [key, text] : texts_.ByLanguage[language]) {
        texts[key] = text;
    }
    nlohmann::json tables = nlohmann::json::parse(TablesJson(model_.Tables()));
    nlohmann::json document = {{"language", language},
                               {"tag", LanguageTag(language)},
                               {"version", version_},
                               {"texts", std::move(texts)},
                               {"meters", std::move(tables["meters"])},
                               {"curve_items", std::move(tables["curve_items"])}};
    return Json(document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

WebResponse WebSite::ControllerApi(const std::string& name, const std::string& rest,
                                   const std::string& query, int64_t nowMs) {
    const auto state = model_.Controller(name);
    if (!state) {
        return Plain(404, "no controller named " + ValidUtf8(name));
    }
    if (rest.empty()) {
        const auto snapshot = model_.Current();
        return Json(ControllerJson(*state, GatewayOnline(snapshot, *state), nowMs));
    }
    if (rest == "/events") {
        int64_t since = nowMs - PageEventDaysMs;
        if (auto text = QueryValue(query, "since")) {
            // Seconds since 1970, as the other times of the API are in ms
            // only where their name says so.
            auto seconds = ParseNumber<int64_t>(*text);
            if (!seconds || *seconds < 0 || *seconds > int64_t{1} << 40) {
                return Plain(400, "since= must be whole seconds since 1970");
            }
            since = *seconds * 1000;
        }
        return Json(EventListJson(name, RecentEvents(name, since, MaxEventsPerAnswer)));
    }
    if (rest == "/days") {
        return Json(DaysJson(name, history_ ? history_->Days(name) : std::vector<std::string>()));
    }
    if (rest == "/curve") {
        const auto itemText = QueryValue(query, "item");
        const auto day = QueryValue(query, "day");
        const auto item = itemText ? ParseNumber<int>(*itemText) : std::nullopt;
        const auto& items = model_.Tables().CurveItems;
        const bool known = item && std::any_of(items.begin(), items.end(), [&](const CurveItem& c) {
                               return c.Number == *item;
                           });
        if (!known || !day || !IsDay(*day)) {
            return Plain(400, "curve needs item=N (one of the curve items) and day=YYYYMMDD");
        }
        if (history_ == nullptr) {
            return Plain(404, "this server keeps no recorded days");
        }
        std::vector<CurvePoint> points;
        std::string error;
        if (!history_->Curve(name, *item, *day, points, error)) {
            return Plain(404, error.empty() ? "no recorded day " + *day : error);
        }
        return Json(CurveJson(name, *item, *day, points, CurvePointsPerDay));
    }
    return Plain(404, "not found");
}

WebResponse WebSite::Answer(const WebRequest& request, int64_t nowMs) {
    if (request.Method != "GET" && request.Method != "HEAD") {
        WebResponse response = Plain(405, "only GET and HEAD are served");
        response.Headers.emplace_back("Allow", "GET, HEAD");
        return response;
    }
    const size_t question = request.Target.find('?');
    const std::string rawPath = request.Target.substr(0, question);
    const std::string query =
        question == std::string::npos ? std::string() : request.Target.substr(question + 1);
    const auto decoded = PercentDecode(rawPath, false);
    if (!decoded || decoded->empty() || decoded->front() != '/') {
        return Plain(400, "bad request path");
    }
    const std::string& path = *decoded;

    if (path == "/healthz") {
        return Plain(200, "ok");
    }
    if (path == "/metrics") {
        WebResponse response;
        response.ContentType = "text/plain; version=0.0.4; charset=utf-8";
        response.Body = MetricsText(model_.Current(), version_);
        return response;
    }
    if (path == "/api/texts") {
        int language = LanguageFromAcceptLanguage(request.AcceptLanguage);
        if (auto asked = QueryValue(query, "lang")) {
            const int named = LanguageFromName(*asked);
            if (named >= 0) {
                language = named;
            }
        }
        WebResponse response = Texts(language);
        response.Headers.emplace_back("Vary", "Accept-Language");
        return response;
    }
    if (path == "/api/controllers") {
        return Json(FleetJson(model_.Current(), nowMs));
    }
    if (path == "/api/stream") {
        WebResponse response;
        response.Stream = true;
        response.ContentType = "text/event-stream; charset=utf-8";
        if (auto name = QueryValue(query, "controller")) {
            response.Filter.Fleet = false;
            response.Filter.Controller = *name;
        }
        if (auto id = QueryValue(query, "last_event_id")) {
            response.LastEventId = *id;
        }
        return response;
    }
    const std::string prefix = "/api/controllers/";
    if (rawPath.compare(0, prefix.size(), prefix) == 0) {
        // The name is one path segment: split before decoding, so an
        // encoded '/' in a name stays part of it.
        const std::string tail = rawPath.substr(prefix.size());
        const size_t slash = tail.find('/');
        const auto name = PercentDecode(tail.substr(0, slash), false);
        if (!name || name->empty()) {
            return Plain(400, "bad controller name");
        }
        const std::string rest = slash == std::string::npos ? std::string() : tail.substr(slash);
        return ControllerApi(*name, rest, query, nowMs);
    }
    const std::string filePath = path == "/" ? "/index.html" : path;
    if (const WebFile* file = FindWebFile(filePath)) {
        WebResponse response;
        response.ContentType = std::string(file->ContentType);
        response.Body = std::string(file->Bytes);
        response.Headers.emplace_back("Cache-Control", "no-cache");
        return response;
    }
    return Plain(404, "not found");
}

} // namespace vx30::web
